// The folding behind every list's search: case, accents and ligatures do not
// count, spaces are collapsed, and a search matches when each of its words
// occurs somewhere in the row's text.

#include <QTest>

#include "search_text.h"

// Two table-driven tests exercise search_text. The first compares the output of fold with an exact
// expected string. The second takes the route of a real search: the row's text goes through fold,
// the typed search through foldedWords, and containsAll gives the verdict. Both sides are folded
// before they meet, so an accent may stand on either side. The tests share no state, so a new case
// is just a new row.
class TestSearchText : public QObject {
  Q_OBJECT

 private slots:
  void fold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("plain ASCII keeps its letters") << "Presse 12" << "presse 12";
    QTest::newRow("acute, grave, circumflex") << "Électricité à Fêtes" << "electricite a fetes";
    QTest::newRow("cedilla") << "Ça reçu" << "ca recu";
    QTest::newRow("diaeresis") << "Noël Ïle ÿ" << "noel ile y";
    // One letter becomes two here, so a folded text can be longer than its source and positions in
    // it do not map back.
    QTest::newRow("oe ligature, both cases") << "Œuvre cœur" << "oeuvre coeur";
    QTest::newRow("ae ligature") << "Æther cæcum" << "aether caecum";
    QTest::newRow("sharp s") << "Straße" << "strasse";
    QTest::newRow("letters with a stroke") << "Øre Łódź" << "ore lodz";
    // Five code units shrink to three: each combining U+0301 is dropped and its base letter stays.
    QTest::newRow("combining accents already decomposed")
        << QStringLiteral("e\u0301te\u0301") << "ete";
    // Both special spaces turn into a plain one, so an amount typed with the space bar finds a
    // formatted one.
    QTest::newRow("no-break and narrow no-break spaces")
        << QStringLiteral("1\u00A0200\u202F€") << QStringLiteral("1 200 €");
    QTest::newRow("runs of spaces collapse, ends trimmed") << "  Pompe \t  à\n eau " << "pompe a eau";
    QTest::newRow("typographic apostrophe") << "L’huile" << "l'huile";
    QTest::newRow("other scripts lower-cased only") << "ΔΣ Жук" << "δσ жук";
    QTest::newRow("emoji kept") << "Pompe 🔧" << "pompe 🔧";
    QTest::newRow("empty") << "" << "";
  }
  void fold() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(search_text::fold(text), folded);
  }

  void matches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("matches");
    QTest::newRow("accents ignored in the text") << "Électricité" << "electri" << true;
    QTest::newRow("accents ignored in the search") << "electricite" << "ÉLECTRI" << true;
    QTest::newRow("ligature typed spelled out") << "Cœur de pompe" << "coeur" << true;
    QTest::newRow("ligature typed as ligature") << "Coeur de pompe" << "cœur" << true;
    QTest::newRow("cedilla") << "Façade" << "facade" << true;
    QTest::newRow("words in any order") << "Compresseur à vis Atlas" << "atlas compresseur" << true;
    QTest::newRow("every word must occur") << "Compresseur à vis" << "compresseur piston" << false;
    QTest::newRow("a part of a word") << "Compresseur" << "press" << true;
    // A blank search holds no word that could be missing, so the row passes.
    QTest::newRow("blank search matches all") << "Presse" << "   " << true;
    QTest::newRow("empty text, real search") << "" << "a" << false;
    QTest::newRow("an accented letter alone finds its base") << "Pompe" << "É" << true;
    // The cedilla folds to a plain c, which "pompe" does not contain.
    QTest::newRow("no such letter") << "Pompe" << "ç" << false;
  }
  void matches() {
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(bool, matches);
    QCOMPARE(search_text::containsAll(search_text::fold(text), search_text::foldedWords(search)),
             matches);
  }
};

QTEST_GUILESS_MAIN(TestSearchText)
#include "tst_search_text.moc"
