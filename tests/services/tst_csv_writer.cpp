// The CSV writer: how each kind of value is written, what a typed text that
// starts like a formula becomes, and a file read back with a reader of the
// test's own.

#include "../records/tz_paris.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include "csv_test_reader.h"
#include "csv_writer.h"

// Checks the CSV writer at three levels: the text of one field, the bytes of a whole file, and a
// file read back from disk. Qt Test runs each slot that has a matching _data slot once per row of
// that table, so a new field case needs only a new row. The field tests compare the result of one
// csv function with a literal; the layout and read-back tests pass such fields through
// csv::Writer. The date rows depend on the local zone being Paris time.
class TestCsvWriter : public QObject {
  Q_OBJECT

 private slots:
  // The typed column chooses between csv::text and csv::label in encodedField(). The expected
  // column is the field as it stands in the file, with any apostrophe and quotes.
  void encodedField_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Presse hydraulique" << true << "Presse hydraulique";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("accents stay as they are") << "Éléments à vérifier ôç" << true
                                              << "Éléments à vérifier ôç";
    QTest::newRow("separator") << "Vis; écrous" << true << "\"Vis; écrous\"";
    QTest::newRow("quotes doubled") << "Clé \"300\" mm" << true << "\"Clé \"\"300\"\" mm\"";
    // Four quotes come out of one: the opening quote, the doubled pair and the closing quote.
    QTest::newRow("only a quote") << "\"" << true << "\"\"\"\"";
    QTest::newRow("line feed") << "ligne 1\nligne 2" << true << "\"ligne 1\nligne 2\"";
    QTest::newRow("CRLF inside") << "a\r\nb" << true << "\"a\r\nb\"";
    QTest::newRow("comma quoted") << "1,5 mm" << true << "\"1,5 mm\"";
    QTest::newRow("tab inside quoted") << "a\tb" << true << "\"a\tb\"";
    QTest::newRow("equals") << "=SOMME(A1:A9)" << true << "'=SOMME(A1:A9)";
    QTest::newRow("plus") << "+33 6 12" << true << "'+33 6 12";
    // The apostrophe is part of the quoted content: it goes before the minus, and the comma then
    // puts quotes around the whole.
    QTest::newRow("minus") << "-3,50" << true << "\"'-3,50\"";
    QTest::newRow("minus without comma") << "-3" << true << "'-3";
    QTest::newRow("at") << "@LIEN" << true << "'@LIEN";
    QTest::newRow("tab first, then quoted for the tab") << "\t=1+1" << true << "\"'\t=1+1\"";
    QTest::newRow("CR first, then quoted for the break") << "\r=1" << true << "\"'\r=1\"";
    QTest::newRow("formula with separator and quotes")
        << "=HYPERLINK(\"x\";\"y\")" << true << "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"";
    QTest::newRow("equals later is harmless") << "a=b" << true << "a=b";
    // Leading blanks do not hide the sign that follows them. They are kept, and the apostrophe
    // goes before them, not between the blank and the sign.
    QTest::newRow("space then equals") << " =1" << true << "' =1";
    QTest::newRow("no-break space then plus") << "\u00A0+1" << true << "'\u00A0+1";
    QTest::newRow("narrow no-break space then at") << "\u202F@A" << true << "'\u202F@A";
    QTest::newRow("line feed then minus") << "\n-1" << true << "\"'\n-1\"";
    QTest::newRow("full-width equals") << "\uFF1D1+1" << true << "'\uFF1D1+1";
    QTest::newRow("full-width plus") << "\uFF0B1" << true << "'\uFF0B1";
    QTest::newRow("full-width minus") << "\uFF0D1" << true << "'\uFF0D1";
    QTest::newRow("full-width at") << "\uFF20A" << true << "'\uFF20A";
    QTest::newRow("zero-width space then equals") << "\u200B=1" << true << "'\u200B=1";
    QTest::newRow("only blanks untouched") << "  " << true << "  ";
    QTest::newRow("apostrophe first untouched") << "'déjà" << true << "'déjà";
    // Same value as the "minus" row but passed as a label: no apostrophe is added, while quoting
    // for the comma still applies.
    QTest::newRow("own label starting with minus") << "-3,50" << false << "\"-3,50\"";
    QTest::newRow("own label without comma") << "-3" << false << "-3";
    QTest::newRow("own label with separator") << "a;b" << false << "\"a;b\"";
  }

  void encodedField() {
    QFETCH(QString, value);
    QFETCH(bool, typed);
    QFETCH(QString, expected);
    const csv::Field field = typed ? csv::text(value) : csv::label(value);
    QCOMPARE(csv::encoded(field), expected);
  }

  void amount_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0,00";
    QTest::newRow("whole") << 300.0 << "300,00";
    QTest::newRow("no grouping") << 1234.5 << "1234,50";
    QTest::newRow("negative") << -3.5 << "-3,50";
    // Half a cent goes away from zero, here up to one cent.
    QTest::newRow("cents rounded up") << 0.005 << "0,01";
    // The double nearest to -0.015 lies slightly closer to zero than -0.015, so rounding its exact
    // binary value would give -0,01. The expected -0,02 follows the decimal value as written.
    QTest::newRow("negative cents away from zero") << -0.015 << "-0,02";
    // Rounding leaves zero cents, and the sign has to go with them: -0,00 would fail.
    QTest::newRow("tiny negative has no sign") << -0.004 << "0,00";
    // Negative zero compares equal to 0.0, so a "less than zero" test does not see its sign,
    // though number formatting can still print it.
    QTest::newRow("negative zero") << -0.0 << "0,00";
    QTest::newRow("millions") << 1234567.891 << "1234567,89";
    QTest::newRow("large") << 98765432101.25 << "98765432101,25";
    QTest::newRow("large negative") << -1.0e12 << "-1000000000000,00";
    // A value that is not finite becomes an empty field, which amount() also expects to stay
    // without quotes.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
  }

  void amount() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    const csv::Field field = csv::amount(value);
    QCOMPARE(field.text, expected);
    // A number the writer made is never taken for a formula; its decimal
    // comma is quoted, so that a reader splitting at commas keeps it whole.
    QCOMPARE(csv::encoded(field),
             expected.isEmpty() ? expected : QLatin1Char('"') + expected + QLatin1Char('"'));
  }

  void dates_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("dayAndTime");

    QTest::newRow("morning") << QDateTime(QDate(2026, 3, 5), QTime(9, 7), Qt::LocalTime)
                             << "05/03/2026" << "05/03/2026 09:07";
    QTest::newRow("midnight") << QDate(2024, 12, 31).startOfDay(Qt::LocalTime) << "31/12/2024"
                              << "31/12/2024 00:00";
    // 23:30 UTC is already the next day in Paris.
    QTest::newRow("UTC shown as local") << QDateTime(QDate(2026, 6, 30), QTime(23, 30), Qt::UTC)
                                        << "01/07/2026" << "01/07/2026 01:30";
    // An invalid date gives empty text in both forms, not a placeholder.
    QTest::newRow("invalid") << QDateTime() << "" << "";
  }

  void dates() {
    QFETCH(QDateTime, value);
    QFETCH(QString, day);
    QFETCH(QString, dayAndTime);
    QCOMPARE(csv::date(value).text, day);
    QCOMPARE(csv::dateTime(value).text, dayAndTime);
    // The overload taking a plain date must agree with the one taking a date and time. Converting
    // to local time first matters for the UTC row: its own date is 30 June, its local one 1 July.
    QCOMPARE(csv::date(value.toLocalTime().date()).text, day);
  }

  // The exact bytes of a small file: mark, header, CRLF after every row.
  void fileLayout() {
    csv::Writer writer({"Nom", "Coût (€)"});
    writer.addRow({csv::text("Four"), csv::amount(12.5)});
    // An empty text leaves nothing before the separator, so the row starts with a semicolon. The
    // amount keeps its minus without an apostrophe.
    writer.addRow({csv::text(""), csv::amount(-1)});
    // The header is not counted as a row.
    QCOMPARE(writer.rowCount(), 2);
    QCOMPARE(writer.bytes(), QByteArray("\xEF\xBB\xBFNom;Co\xC3\xBBt (\xE2\x82\xAC)\r\n"
                                        "Four;\"12,50\"\r\n"
                                        ";\"-1,00\"\r\n"));
  }

  void headerOnly() {
    csv::Writer writer({"A", "B"});
    QCOMPARE(writer.rowCount(), 0);
    // The literal is split after the mark because a hex escape takes as many hex digits as follow:
    // joined, the A and the B would be at risk of being read as digits of \xBF.
    QCOMPARE(writer.bytes(), QByteArray("\xEF\xBB\xBF" "A;B\r\n"));
  }

  // Awkward values written to a file and read back: every typed text comes
  // back as typed, with the apostrophe before those that start like a
  // formula; the writer's own numbers come back as written.
  void readBack() {
    // Pairs what is given to the writer with what the reader must return once quoting is undone.
    struct Case {
      csv::Field field;
      QString readAs;
    };
    // Each row has three fields, like the header. The last one puts a sign, a tab, a separator, a
    // quote and a line break into a single field.
    const QList<QList<Case>> rows = {
        {{csv::text("Presse; \"hydraulique\""), "Presse; \"hydraulique\""},
         {csv::text("Ligne 1\nLigne 2\r\nLigne 3"), "Ligne 1\nLigne 2\r\nLigne 3"},
         {csv::amount(-3.5), "-3,50"}},
        {{csv::text("=1+1"), "'=1+1"},
         {csv::text("-3,50"), "'-3,50"},
         {csv::amount(1234567.891), "1234567,89"}},
        {{csv::text("@SOMME(A1)"), "'@SOMME(A1)"},
         {csv::text("Éèêë àâ ç ÔŒ € ß 中文"), "Éèêë àâ ç ÔŒ € ß 中文"},
         {csv::date(QDate(2026, 2, 28)), "28/02/2026"}},
        {{csv::text(""), ""}, {csv::text("\""), "\""}, {csv::text(";"), ";"}},
        {{csv::text("+\t;\"\n"), "'+\t;\"\n"}, {csv::text(" "), " "},
         {csv::integer(-42), "-42"}},
    };
    const QStringList header = {"Texte", "Autre", "Nombre"};
    csv::Writer writer(header);
    for (const auto& row : rows) {
      std::vector<csv::Field> fields;
      for (const Case& c : row) fields.push_back(c.field);
      writer.addRow(fields);
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("valeurs.csv");
    // QSaveFile writes to a temporary file and puts it at the path only on commit(), so the
    // reading below must come after it.
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(writer.bytes());
    QVERIFY(file.commit());

    const csv_test::Table table = csv_test::read(path);
    // Checked before the rows, so that a reading failure shows the reader's own message and not a
    // mismatch in counts.
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QCOMPARE(table.rows.size(), rows.size() + 1);
    QCOMPARE(table.rows.first(), header);
    // Row 0 of the table is the header, so data row r is found at r + 1.
    for (qsizetype r = 0; r < rows.size(); ++r) {
      QStringList expected;
      for (const Case& c : rows[r]) expected << c.readAs;
      QCOMPARE(table.rows[r + 1], expected);
    }
  }
};

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "tst_csv_writer.moc"
