// Amounts as the screens show them: French grouping and decimal comma, a
// no-break space before the euro sign, a minus sign for negative amounts
// (never the brackets Qt uses) and no negative zero after rounding.

#include <QLocale>
#include <QTest>

#include <limits>

#include "french_format.h"

namespace {

const QChar kNoBreakSpace(0x00A0);
const QChar kNarrowNoBreakSpace(0x202F);

// "1_234,50" -> the digits with Qt's group separator, then " €".
QString amount(const QString& digits) {
  QString text = digits;
  text.replace(QLatin1Char('_'), kNarrowNoBreakSpace);
  return text + kNoBreakSpace + QStringLiteral("€");
}

}  // namespace

class TestFrenchFormat : public QObject {
  Q_OBJECT

 private slots:
  void euros_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("twoDecimals");
    QTest::addColumn<QString>("whole");
    QTest::newRow("zero") << 0.0 << amount("0,00") << amount("0");
    QTest::newRow("negative zero") << -0.0 << amount("0,00") << amount("0");
    QTest::newRow("12.5") << 12.5 << amount("12,50") << amount("13");
    QTest::newRow("1234.5") << 1234.5 << amount("1_234,50") << amount("1_235");
    QTest::newRow("-3") << -3.0 << "-" + amount("3,00") << "-" + amount("3");
    QTest::newRow("-1234.5") << -1234.5 << "-" + amount("1_234,50") << "-" + amount("1_235");
    QTest::newRow("a billion") << 1e9 << amount("1_000_000_000,00") << amount("1_000_000_000");
    QTest::newRow("cent rounded up") << 0.125 << amount("0,13") << amount("0");
    QTest::newRow("cent rounded down") << 2.344 << amount("2,34") << amount("2");
    QTest::newRow("up to the next unit") << 9.999 << amount("10,00") << amount("10");
    QTest::newRow("negative half away from zero") << -2.5 << "-" + amount("2,50") << "-" + amount("3");
    QTest::newRow("tiny refund is no negative zero") << -0.004 << amount("0,00") << amount("0");
    QTest::newRow("small refund") << -0.4 << "-" + amount("0,40") << amount("0");
  }

  void euros() {
    QFETCH(double, value);
    QFETCH(QString, twoDecimals);
    QFETCH(QString, whole);
    QCOMPARE(french_format::euros(value), twoDecimals);
    QCOMPARE(french_format::wholeEuros(value), whole);
  }

  // The system's own locale changes nothing.
  void ignoresTheSystemLocale() {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = french_format::euros(-1234.5);
    QLocale::setDefault(previous);
    QCOMPARE(text, "-" + amount("1_234,50"));
  }

  // Not a number a form lets through, but a damaged record may hold one:
  // some text comes out, without a sign of its own.
  void nonFiniteAmounts() {
    QVERIFY(!french_format::euros(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    QVERIFY(!french_format::euros(std::numeric_limits<double>::infinity()).isEmpty());
  }
};

QTEST_MAIN(TestFrenchFormat)
#include "tst_french_format.moc"
