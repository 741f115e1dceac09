// The article fields' rules: the keystroke filters, the entry form's and the
// edit dialog's messages, and the values the fields make.

#include <QSignalSpy>
#include <QtTest>

#include "article_form.h"

namespace {

// Texts of a form that passes every check, in entry and in edit mode. A test overrides one member
// and leaves the rest, so that an error it sees can only come from that member. If a default
// became invalid, the message tests would fail on a field they did not touch.
struct Fields {
  int category = 0;
  QString code = QStringLiteral("VIS-10");
  QString stockInitial = QStringLiteral("10");
  QString stockMini = QStringLiteral("2");
  QString stockMaxi = QStringLiteral("50");
  QString pointCommande = QStringLiteral("5");
  QString prix = QStringLiteral("12.5");
};

// Sets the fields through the setters, filtered as keystrokes are.
void fillRaw(ArticleForm& form, const Fields& f) {
  Article a;
  // Loading a default article first replaces the state the form had before; the setters below then
  // overwrite everything but the comment, which a test sets by itself when it needs one.
  form.load(a);
  form.setCategoryIndex(f.category);
  form.setCode(f.code);
  form.setStockInitial(f.stockInitial);
  form.setStockMini(f.stockMini);
  form.setStockMaxi(f.stockMaxi);
  form.setPointCommande(f.pointCommande);
  form.setPrixUnitaire(f.prix);
}

// The order is a contract with the errorIndex columns: 0 category, 1 code, 2 initial stock, 3
// minimum, 4 maximum, 5 order point, 6 price. Reordering this list means renumbering those rows.
QStringList errorsOf(const ArticleForm& form) {
  return {form.categoryError(),  form.codeError(),          form.stockInitialError(),
          form.stockMiniError(), form.stockMaxiError(),     form.pointCommandeError(),
          form.prixUnitaireError()};
}

}  // namespace

// Qt Test finds the private slots by name and runs a slot once for each row of the matching _data
// slot. A test that needs a form builds its own, so no text or error carries over from one row to
// the next.
class TestArticleForm : public QObject {
  Q_OBJECT

 private slots:
  // The stock filter removes what is not a digit and joins the rest, wherever the removed
  // characters stood. It therefore can change the number: "12.5" becomes "125", not "12".
  void stockFilterKeepsDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits") << "120" << "120";
    QTest::newRow("minus sign") << "-5" << "5";
    QTest::newRow("decimal") << "12.5" << "125";
    QTest::newRow("comma and spaces") << " 1 2,3 " << "123";
    QTest::newRow("letters only") << "abc" << "";
    // Only ASCII digits count. The two Arabic-Indic digits are digits for Unicode too, so a filter
    // built on QChar::isDigit would keep them and fail this row.
    QTest::newRow("other scripts' digits") << QStringLiteral("١٢3") << "3";
    QTest::newRow("empty") << "" << "";
  }
  void stockFilterKeepsDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // Checked twice: the filter alone, then through a setter, which proves that the setter applies
    // it.
    QCOMPARE(ArticleForm::digitsOnly(typed), kept);
    ArticleForm form;
    form.setStockMini(typed);
    QCOMPARE(form.stockMini(), kept);
  }

  // Unlike the stock filter, this one keeps a prefix: it stops at the first character that cannot
  // continue a price and drops all that follows, even later digits.
  void priceFilterKeepsTheLongestBeginning_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("comma") << "12,5" << "12,5";
    // Kept whole, so that the check refuses it rather than a cut changing it.
    QTest::newRow("three decimals") << "3.456" << "3.456";
    QTest::newRow("1.999") << "1.999" << "1.999";
    QTest::newRow("grouped thousands") << QStringLiteral("1\u00A0200,50") << QStringLiteral("1\u00A0200,50");
    // Nothing can precede the first digit, so the kept prefix is empty although "12" follows.
    QTest::newRow("leading letter") << "a12" << "";
    QTest::newRow("leading point") << ".5" << "";
    // An unfinished price has to survive, since it is a step on the way to "12.5". If the point
    // were dropped here, typing on would give "125".
    QTest::newRow("trailing point") << "12." << "12.";
    // The second point ends the prefix, so the "3" after it is lost too rather than joined on as
    // "1.23".
    QTest::newRow("two points") << "1.2.3" << "1.2";
    QTest::newRow("whole") << "250" << "250";
    // The sign stops the filter at once and leaves nothing, where the stock filter would turn "-5"
    // into "5".
    QTest::newRow("minus") << "-3" << "";
    QTest::newRow("letters after") << "7.5kg" << "7.5";
  }
  void priceFilterKeepsTheLongestBeginning() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(ArticleForm::priceFilter(typed), kept);
    ArticleForm form;
    form.setPrixUnitaire(typed);
    QCOMPARE(form.prixUnitaire(), kept);
  }

  // The price typed one key at a time, each keystroke filtered as the field
  // does, then checked and made into the article.
  void priceTypedKeyByKey_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("error");
    QTest::addColumn<double>("prix");
    QTest::newRow("decimal comma") << "12,5" << "" << 12.5;
    QTest::newRow("decimal point") << "12.5" << "" << 12.5;
    QTest::newRow("grouped thousands") << "1 200,50" << "" << 1200.5;
    // A point before exactly three digits can be read as a thousands separator or as a decimal
    // point, so the form refuses to choose and offers both readings, 1200 and 1,2.
    QTest::newRow("point and three digits")
        << "1.200" << "Montant ambigu : écrivez 1200 ou 1,2" << 0.0;
    // With a comma the same shape is not ambiguous: it is a decimal part that is one digit too
    // long, hence the other message.
    QTest::newRow("three decimals") << "1,999" << "Le prix unitaire doit être un nombre valide (ex: 12.50)"
                                    << 0.0;
  }
  void priceTypedKeyByKey() {
    QFETCH(QString, keys);
    QFETCH(QString, error);
    QFETCH(double, prix);
    ArticleForm form;
    Fields f;
    // The price starts empty so that the keys alone build it; the other fields stay valid, which
    // lets the result of validate() depend on the price only.
    f.prix.clear();
    fillRaw(form, f);
    // Each key is added to the text the form kept, not to the raw keys, so a refused character is
    // already gone when the next one arrives.
    for (const QChar key : keys) form.setPrixUnitaire(form.prixUnitaire() + key);
    QCOMPARE(form.validate(), error.isEmpty());
    QCOMPARE(form.prixUnitaireError(), error);
    // The article is made only after a successful check; the 0.0 in the failing rows is a filler
    // that is not compared.
    if (error.isEmpty()) QCOMPARE(form.toArticle().prixUnitaire, prix);
  }

  // A filtered keystroke still notifies, so that the field in the window
  // takes the kept text back.
  void filteredKeystrokeNotifies() {
    ArticleForm form;
    form.setStockInitial(QStringLiteral("12"));
    // The spy is attached after the first setter, so the count covers the filtered keystroke
    // alone. The kept text equals the old one here, and a setter that returned early on equal text
    // would give 0.
    QSignalSpy changed(&form, &ArticleForm::fieldsChanged);
    form.setStockInitial(QStringLiteral("12x"));
    QCOMPARE(form.stockInitial(), QStringLiteral("12"));
    QCOMPARE(changed.count(), 1);
  }

  // One row per faulty field; errorIndex is its position in errorsOf(). The missing category has
  // no row here because the empty form's test covers it.
  void entryMessages_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorIndex");
    QTest::addColumn<QString>("message");
    QTest::newRow("code empty") << "code" << "" << 1 << "Veuillez entrer un code article";
    QTest::newRow("code of spaces") << "code" << "   " << 1 << "Veuillez entrer un code article";
    QTest::newRow("stock initial empty") << "stockInitial" << "" << 2
                                         << "Veuillez entrer le stock initial";
    // Stored as a double: above 2^53 it would come back as another number.
    QTest::newRow("stock initial too large")
        << "stockInitial" << "9007199254740993" << 2
        << "Le stock ne peut pas dépasser 9 007 199 254 740 992.";
    QTest::newRow("price ambiguous") << "prix" << "1.200" << 6
                                     << "Montant ambigu : écrivez 1200 ou 1,2";
    QTest::newRow("stock mini empty") << "stockMini" << "" << 3
                                      << "Veuillez entrer le stock minimum";
    // Twenty digits do not fit a 64-bit integer, so the conversion itself overflows. The user must
    // still get the limit message, not the one for an empty field.
    QTest::newRow("stock mini too long") << "stockMini" << "99999999999999999999" << 3
                                         << "Le stock ne peut pas dépasser 9 007 199 254 740 992.";
    QTest::newRow("stock maxi empty") << "stockMaxi" << "" << 4
                                      << "Veuillez entrer le stock maximum";
    QTest::newRow("stock maxi too long") << "stockMaxi" << "99999999999999999999" << 4
                                         << "Le stock ne peut pas dépasser 9 007 199 254 740 992.";
    QTest::newRow("point empty") << "pointCommande" << "" << 5
                                 << "Veuillez entrer le point de commande";
    QTest::newRow("point too long") << "pointCommande" << "99999999999999999999" << 5
                                    << "Le stock ne peut pas dépasser 9 007 199 254 740 992.";
    QTest::newRow("price empty") << "prix" << "" << 6 << "Veuillez entrer le prix unitaire";
  }

  // One field wrong at a time: its message, and none under the others.
  void entryMessages() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, errorIndex);
    QFETCH(QString, message);
    Fields f;
    // The row's field name picks the member to spoil. A misspelt name would match none, leave the
    // form valid and fail at the validate() line below.
    if (field == "code") f.code = text;
    if (field == "stockInitial") f.stockInitial = text;
    if (field == "stockMini") f.stockMini = text;
    if (field == "stockMaxi") f.stockMaxi = text;
    if (field == "pointCommande") f.pointCommande = text;
    if (field == "prix") f.prix = text;
    ArticleForm form;
    fillRaw(form, f);
    QVERIFY(!form.validate());
    // Seven empty strings, one per field. Comparing the whole list checks both the expected
    // message and the silence of the six others.
    QStringList expected(7);
    expected[errorIndex] = message;
    QCOMPARE(errorsOf(form), expected);
  }

  // The largest whole number passes; one more does not.
  void stockLimits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("leading zeros") << "007" << true;
    QTest::newRow("2^53") << "9007199254740992" << true;
    // A double has no exact value for this number and would round it to 9007199254740992.
    QTest::newRow("2^53 + 1") << "9007199254740993" << false;
    // This one fits a 64-bit integer, so it is the 2^53 bound that refuses it, not an overflow.
    QTest::newRow("int64 max") << "9223372036854775807" << false;
    QTest::newRow("empty") << "" << false;
  }
  void stockLimits() {
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(ArticleForm::parseStock(text).has_value(), number);
  }

  void emptyFormShowsEveryEntryMessage() {
    ArticleForm form;
    QSignalSpy errors(&form, &ArticleForm::errorsChanged);
    QVERIFY(!form.validate());
    // All seven messages change in a single notification, not one per field.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errorsOf(form),
             (QStringList{"Veuillez sélectionner une catégorie", "Veuillez entrer un code article",
                          "Veuillez entrer le stock initial", "Veuillez entrer le stock minimum",
                          "Veuillez entrer le stock maximum",
                          "Veuillez entrer le point de commande",
                          "Veuillez entrer le prix unitaire"}));
  }

  // A code is stored as typed, blanks included; the price "12." is a number.
  void validEntryMakesTheArticle() {
    ArticleForm form;
    Fields f;
    f.category = 5;
    // The blank check looks at the content only: " A1 " passes and keeps its blanks, while a code
    // of nothing but spaces is refused.
    f.code = QStringLiteral(" A1 ");
    f.prix = QStringLiteral("12.");
    fillRaw(form, f);
    form.setCommentaire(QStringLiteral(" gants "));
    QVERIFY(form.validate());
    QCOMPARE(errorsOf(form), QStringList(7));
    const Article a = form.toArticle();
    QCOMPARE(a.category, QStringLiteral("EPI"));
    QCOMPARE(a.codeArticle, QStringLiteral(" A1 "));
    QCOMPARE(a.stockInitial, 10);
    QCOMPARE(a.stockMini, 2);
    QCOMPARE(a.stockMaxi, 50);
    QCOMPARE(a.pointCommande, 5);
    QCOMPARE(a.prixUnitaire, 12.0);
    QCOMPARE(a.commentaire, QStringLiteral(" gants "));
  }

  // In edit mode the empty number fields share a shorter message, whereas the code, limit and
  // ambiguity messages are the same as on entry.
  void editMessages_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorIndex");
    QTest::addColumn<QString>("message");
    // The text column is unused in this row; the test sets the index to -1, which stands for no
    // category.
    QTest::newRow("no category") << "category" << "" << 0 << "Veuillez sélectionner une catégorie";
    QTest::newRow("code empty") << "code" << "" << 1 << "Veuillez entrer un code article";
    QTest::newRow("code of spaces") << "code" << " \t " << 1 << "Veuillez entrer un code article";
    QTest::newRow("stock initial empty") << "stockInitial" << "" << 2
                                         << "Veuillez entrer un nombre valide";
    QTest::newRow("stock mini empty") << "stockMini" << "" << 3
                                      << "Veuillez entrer un nombre valide";
    QTest::newRow("stock maxi too long") << "stockMaxi" << "99999999999999999999" << 4
                                         << "Le stock ne peut pas dépasser 9 007 199 254 740 992.";
    // One more than the largest signed 64-bit integer, the first value whose conversion overflows.
    QTest::newRow("point too long") << "pointCommande" << "9223372036854775808" << 5
                                    << "Le stock ne peut pas dépasser 9 007 199 254 740 992.";
    QTest::newRow("price ambiguous") << "prix" << "2.500" << 6
                                     << "Montant ambigu : écrivez 2500 ou 2,5";
    QTest::newRow("price empty") << "prix" << "" << 6
                                 << "Veuillez entrer un nombre valide (ex: 12.50)";
  }

  void editMessages() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, errorIndex);
    QFETCH(QString, message);
    Fields f;
    if (field == "category") f.category = -1;
    if (field == "code") f.code = text;
    if (field == "stockInitial") f.stockInitial = text;
    if (field == "stockMini") f.stockMini = text;
    if (field == "stockMaxi") f.stockMaxi = text;
    if (field == "pointCommande") f.pointCommande = text;
    if (field == "prix") f.prix = text;
    ArticleForm form(ArticleForm::Mode::Edit);
    fillRaw(form, f);
    QVERIFY(!form.validate());
    QStringList expected(7);
    expected[errorIndex] = message;
    QCOMPARE(errorsOf(form), expected);
  }

  // The edit form starts from the article: prices with two decimals, a
  // category outside the list as none.
  void editLoadsTheArticle_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<double>("prix");
    QTest::addColumn<int>("categoryIndex");
    QTest::addColumn<QString>("prixText");
    QTest::newRow("12.5") << "Visseries" << 12.5 << 3 << "12.50";
    QTest::newRow("7") << "Equipements hydrauliques" << 7.0 << 9 << "7.00";
    QTest::newRow("unknown category") << "Autre" << 0.15 << -1 << "0.15";
  }
  void editLoadsTheArticle() {
    QFETCH(QString, category);
    QFETCH(double, prix);
    QFETCH(int, categoryIndex);
    QFETCH(QString, prixText);
    ArticleForm form(ArticleForm::Mode::Edit);
    // Validating the empty form fills in the messages, so that the check after load() proves they
    // were cleared and not merely absent.
    QVERIFY(!form.validate());  // messages left from before
    // The four stock numbers 3, 1, 9 and 2 all differ, so two swapped fields would show up in the
    // comparisons below.
    form.load(Article(category, QStringLiteral("X-1"), 3, 1, 9, 2, prix, QStringLiteral("c")));
    QCOMPARE(errorsOf(form), QStringList(7));
    QCOMPARE(form.categoryIndex(), categoryIndex);
    QCOMPARE(form.code(), QStringLiteral("X-1"));
    QCOMPARE(form.stockInitial(), QStringLiteral("3"));
    QCOMPARE(form.stockMini(), QStringLiteral("1"));
    QCOMPARE(form.stockMaxi(), QStringLiteral("9"));
    QCOMPARE(form.pointCommande(), QStringLiteral("2"));
    QCOMPARE(form.prixUnitaire(), prixText);
    QCOMPARE(form.commentaire(), QStringLiteral("c"));
  }

  void clearEmptiesEverything() {
    ArticleForm form;
    fillRaw(form, Fields{});
    form.setCommentaire(QStringLiteral("x"));
    // Emptying the code gives the form an error before clear(), which has to remove messages as
    // well as texts.
    form.setCode(QString());
    QVERIFY(!form.validate());
    form.clear();
    QCOMPARE(form.categoryIndex(), -1);
    for (const QString& text : {form.code(), form.stockInitial(), form.stockMini(),
                                form.stockMaxi(), form.pointCommande(), form.prixUnitaire(),
                                form.commentaire()})
      QVERIFY(text.isEmpty());
    QCOMPARE(errorsOf(form), QStringList(7));
  }

  // A category is chosen by its position in this list, so the order matters as much as the names:
  // other tests expect 3 for "Visseries" and 5 for "EPI".
  void tenCategoriesInMenuOrder() {
    const QStringList categories = ArticleForm::categories();
    QCOMPARE(categories.size(), 10);
    QCOMPARE(categories.first(), QStringLiteral("Outillages manuels"));
    QCOMPARE(categories.last(), QStringLiteral("Equipements hydrauliques"));
    ArticleForm form;
    // Valid positions run from 0 to 9; 10 is the first one past the end and reads back as no
    // category, not as the last one.
    form.setCategoryIndex(10);
    QCOMPARE(form.categoryIndex(), -1);
  }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestArticleForm)
#include "tst_article_form.moc"
