// The equipment selector's typed search: the choices whose name or type
// holds every word typed, ignoring case and accents, in the choices' order;
// each row tells which choice it is.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "choice_filter.h"

namespace {

// The ids are deliberately out of order, so a list sorted by id could not pass for the given
// order. Tests name a choice by its index here, 0 to 3, never by its id.
QVariantList choices() {
  QVariantList out;
  const char* rows[][3] = {{"E9", "Pompe", "Hydraulique"},
                           {"E2", "Pompe", "Électrique"},
                           {"E5", "Compresseur", "Pneumatique"},
                           {"E1", "Cœur de presse", "Presse"}};
  for (const auto& r : rows)
    out.append(QVariantMap{{"id", r[0]}, {"nom", QString::fromUtf8(r[1])}, {"type", QString::fromUtf8(r[2])}});
  return out;
}

// Gives the index each row has in the full list of choices, not the row number: with only the
// second pump shown, the result is {1}.
QList<int> shown(const ChoiceFilter& filter) {
  QList<int> out;
  for (int i = 0; i < filter.rowCount(); ++i)
    out << filter.index(i).data(ChoiceFilter::ChoiceIndexRole).toInt();
  return out;
}

}  // namespace

class TestChoiceFilter : public QObject {
  Q_OBJECT

 private slots:
  void search_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("no search: every choice, in the given order") << "" << QList<int>{0, 1, 2, 3};
    QTest::newRow("two machines of one name") << "pompe" << QList<int>{0, 1};
    // Each word may match in a different field, and as part of a word: "pompe" is in the name,
    // "electr" in "Électrique". Choice 0 has the first word but not the second.
    QTest::newRow("the type tells them apart") << "pompe electr" << QList<int>{1};
    // Capitals only, and found in the type alone, as no name holds this word.
    QTest::newRow("accented search") << "HYDRAULIQUE" << QList<int>{0};
    // Unicode does not decompose "œ" into "o" and "e", so stripping accents is not enough; the
    // ligature has to be spelled out for "Cœur" to match.
    QTest::newRow("ligature spelled out") << "coeur" << QList<int>{3};
    QTest::newRow("nothing") << "tour" << QList<int>{};
  }
  void search() {
    QFETCH(QString, search);
    QFETCH(QList<int>, expected);
    ChoiceFilter filter;
    // Watches the model from its empty state, through both the new choices and the new search.
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    filter.setChoices(choices());
    filter.setSearch(search);
    QCOMPARE(shown(filter), expected);
    QCOMPARE(filter.count(), int(expected.size()));
    for (int row = 0; row < expected.size(); ++row) {
      // The two lookups undo each other for a shown row: after "pompe electr", row 0 gives choice
      // 1 and choice 1 gives row 0.
      QCOMPARE(filter.choiceIndexAt(row), expected[row]);
      QCOMPARE(filter.rowOfChoice(expected[row]), row);
    }
    // The row just past the last one gives -1; when nothing matches, that is row 0.
    QCOMPARE(filter.choiceIndexAt(int(expected.size())), -1);
  }

  void rowShowsNameAndType() {
    ChoiceFilter filter;
    filter.setChoices(choices());
    filter.setSearch("electrique");
    QCOMPARE(filter.index(0).data(ChoiceFilter::TextRole).toString(), QStringLiteral("Pompe"));
    QCOMPARE(filter.index(0).data(ChoiceFilter::DetailRole).toString(),
             QStringLiteral("Électrique"));
    QCOMPARE(filter.rowOfChoice(0), -1);  // hidden by the search
  }

  // New choices (the register changed while the form was open) are searched
  // with the words already typed.
  void newChoicesKeepTheSearch() {
    ChoiceFilter filter;
    filter.setChoices(choices());
    filter.setSearch("pompe");
    // Created after the first search, so it counts only the change made by the second
    // setChoices(), from 2 rows to 3.
    QSignalSpy counted(&filter, &ChoiceFilter::countChanged);
    QVariantList more = choices();
    more.append(QVariantMap{{"id", "E7"}, {"nom", "Pompe à vide"}, {"type", "Vide"}});
    filter.setChoices(more);
    // The added pump keeps its place in the full list, 4, although it is the third row shown.
    QCOMPARE(shown(filter), (QList<int>{0, 1, 4}));
    QCOMPARE(counted.count(), 1);
  }
};

QTEST_GUILESS_MAIN(TestChoiceFilter)
#include "tst_choice_filter.moc"
