// Amounts as French users type them: either decimal mark, grouped
// thousands, and a refusal rather than a silent change for what could be
// read two ways, is negative or would not come back from a double.

#include <QTest>

#include "french_amount.h"

using french_amount::Problem;

// Checks how typed amounts are read and how the text is filtered while it is typed.
// french_amount::read gives a value or a Problem, under rules that limit the decimals and the
// largest whole number; typingFilter works earlier, keeping only what may still become an amount.
// The two are tested apart, since text that passes the filter, such as "1.200", can still be
// refused by read. Problem is declared as a meta-type so that it can be a column of the test
// tables.
Q_DECLARE_METATYPE(french_amount::Problem)

namespace {

// Given by code point, because in the source these look just like an ordinary space.
const QChar kNoBreakSpace(0x00A0);
const QChar kNarrowNoBreakSpace(0x202F);

}  // namespace

class TestFrenchAmount : public QObject {
  Q_OBJECT

 private slots:
  void decimals_data() {
    QTest::addColumn<QString>("text");
    // -1 sets no limit on the decimals; 2 accepts two at most.
    QTest::addColumn<int>("maxDecimals");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("ambiguity");
    const QString none;
    QTest::newRow("decimal comma") << "12,5" << -1 << Problem::None << 12.5 << none;
    QTest::newRow("decimal point") << "12.5" << -1 << Problem::None << 12.5 << none;
    QTest::newRow("two decimals after a point") << "12.50" << 2 << Problem::None << 12.5 << none;
    // Digits are needed on one side of the mark only: "12," reads as 12 and ",75" as 0.75.
    QTest::newRow("trailing mark") << "12," << 2 << Problem::None << 12.0 << none;
    QTest::newRow("leading mark") << ",75" << 2 << Problem::None << 0.75 << none;
    QTest::newRow("blanks around") << " \t12,50\n" << 2 << Problem::None << 12.5 << none;
    QTest::newRow("plus sign") << "+7,25" << -1 << Problem::None << 7.25 << none;
    QTest::newRow("space groups") << "1 200,50" << 2 << Problem::None << 1200.5 << none;
    QTest::newRow("no-break space groups")
        << QStringLiteral("1") + kNoBreakSpace + QStringLiteral("234") + kNarrowNoBreakSpace +
               QStringLiteral("567,5")
        << 2
        << Problem::None << 1234567.5 << none;
    // A comma is only ever a decimal mark here, so three digits after it are plain decimals. The
    // same digits after a point, in the next row, could also be a group of thousands and are
    // refused.
    QTest::newRow("comma and three decimals") << "1,200" << -1 << Problem::None << 1.2 << none;
    QTest::newRow("point and three digits") << "1.200" << -1 << Problem::Ambiguous << 0.0
                                            << "Montant ambigu : écrivez 1200 ou 1,2";
    // The ambiguity is reported ahead of the limit on decimals: with at most two allowed, "3.456"
    // is Ambiguous, while "1,999" below is NotANumber.
    QTest::newRow("ambiguous with decimals left")
        << "3.456" << 2 << Problem::Ambiguous << 0.0 << "Montant ambigu : écrivez 3456 ou 3,456";
    // The decimal reading is offered without its trailing zeros, so 1,000 is shown as 1.
    QTest::newRow("ambiguous thousand") << "1.000" << 2 << Problem::Ambiguous << 0.0
                                        << "Montant ambigu : écrivez 1000 ou 1";
    QTest::newRow("three decimals where two fit") << "1,999" << 2 << Problem::NotANumber << 0.0
                                                  << none;
    QTest::newRow("minus sign") << "-3" << -1 << Problem::Negative << 0.0 << none;
    QTest::newRow("minus sign, decimals") << "-0,5" << 2 << Problem::Negative << 0.0 << none;
    QTest::newRow("empty") << "" << -1 << Problem::Empty << 0.0 << none;
    // A no-break space counts as a blank, so this field is Empty and not NotANumber.
    QTest::newRow("blanks") << QStringLiteral(" %1 ").arg(kNoBreakSpace) << -1 << Problem::Empty
                            << 0.0 << none;
    // Each group after the first needs exactly three digits, and the first has three at most, as
    // the next row shows.
    QTest::newRow("group of two") << "12 00" << -1 << Problem::NotANumber << 0.0 << none;
    QTest::newRow("first group of four") << "1200 000" << -1 << Problem::NotANumber << 0.0
                                         << none;
    QTest::newRow("space before the mark") << "12 ,5" << -1 << Problem::NotANumber << 0.0 << none;
    // Points are not accepted as thousands separators next to a decimal comma; only spaces group
    // digits.
    QTest::newRow("two marks") << "1.234,5" << -1 << Problem::NotANumber << 0.0 << none;
    QTest::newRow("two commas") << "1,2,3" << -1 << Problem::NotANumber << 0.0 << none;
    QTest::newRow("exponent") << "1e3" << -1 << Problem::NotANumber << 0.0 << none;
    QTest::newRow("infinity") << "inf" << -1 << Problem::NotANumber << 0.0 << none;
    QTest::newRow("euro sign") << "12 €" << -1 << Problem::NotANumber << 0.0 << none;
    QTest::newRow("mark alone") << "," << -1 << Problem::NotANumber << 0.0 << none;
    // A minus with no digits after it is not a negative amount, so the sign alone does not decide
    // the problem.
    QTest::newRow("sign alone") << "-" << -1 << Problem::NotANumber << 0.0 << none;
    QTest::newRow("other scripts' digits") << QStringLiteral("١٢") << -1 << Problem::NotANumber
                                           << 0.0 << none;
    // A double ends near 1.8 × 10^308, and 400 nines go past it. Without a limit to whole numbers
    // this is NotANumber, not TooLarge.
    QTest::newRow("too large for a double") << QString(400, QLatin1Char('9')) << -1
                                            << Problem::NotANumber << 0.0 << none;
  }

  void decimals() {
    QFETCH(QString, text);
    QFETCH(int, maxDecimals);
    QFETCH(Problem, problem);
    QFETCH(double, value);
    QFETCH(QString, ambiguity);
    const auto reading = french_amount::read(text, {.maxDecimals = maxDecimals});
    QCOMPARE(reading.problem, problem);
    QCOMPARE(reading.ok(), problem == Problem::None);
    // The value is compared only for accepted texts; the 0.0 in the refused rows is a filler.
    if (reading.ok()) QCOMPARE(reading.value, value);
    QCOMPARE(reading.ambiguity, ambiguity);
  }

  // Whole numbers are exact up to 2^53 and refused above, where a double
  // would bring back another number.
  void wholeNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<qint64>("whole");
    QTest::newRow("zero") << "0" << Problem::None << qint64(0);
    QTest::newRow("leading zeros") << "007" << Problem::None << qint64(7);
    QTest::newRow("grouped") << "1 200" << Problem::None << qint64(1200);
    QTest::newRow("2^53") << "9007199254740992" << Problem::None << qint64(9007199254740992);
    QTest::newRow("2^53 + 1") << "9007199254740993" << Problem::TooLarge << qint64(0);
    // Larger than any 64-bit integer, so it must be refused as too large and not wrap round to a
    // smaller number.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << Problem::TooLarge << qint64(0);
    QTest::newRow("decimals") << "12,5" << Problem::NotANumber << qint64(0);
    QTest::newRow("negative") << "-1" << Problem::Negative << qint64(0);
  }

  void wholeNumbers() {
    QFETCH(QString, text);
    QFETCH(Problem, problem);
    QFETCH(qint64, whole);
    // Allowing no decimals is what makes this a whole-number reading, with the exact result in
    // whole.
    const auto reading = french_amount::read(text, {.maxDecimals = 0});
    QCOMPARE(reading.problem, problem);
    if (reading.ok()) {
      QCOMPARE(reading.whole, whole);
      // Both results must agree, which the limit of 2^53 makes possible: up to there a double
      // holds each integer exactly.
      QCOMPARE(reading.value, double(whole));
    }
  }

  void ownMaximum() {
    // The maximum itself is accepted: 10 passes and 11 is TooLarge.
    const french_amount::Rules hours{.maxDecimals = 0, .maxWhole = 10};
    QCOMPARE(french_amount::read(QStringLiteral("10"), hours).whole, 10);
    QCOMPARE(french_amount::read(QStringLiteral("11"), hours).problem, Problem::TooLarge);
  }

  // Key by key: each keystroke's text is filtered, and the next key is typed
  // after what was kept.
  void typedKeyByKey_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("kept");
    QTest::newRow("comma") << "12,5" << "12,5";
    QTest::newRow("point") << "12.5" << "12.5";
    QTest::newRow("grouped") << "1 200,50" << "1 200,50";
    // The filter does not judge ambiguity: the text stays in the field, and read refuses it later.
    QTest::newRow("three decimals kept for the check") << "1.200" << "1.200";
    // The second point turns "1.2" into "1.2.", which is cut back to "1.2"; the 3 then follows it
    // and gives "1.23".
    QTest::newRow("second mark") << "1.2.3" << "1.23";
    // The comma is dropped while the field is empty, so the 5 arrives as the first character and
    // is kept.
    QTest::newRow("leading mark") << ",5" << "5";
    QTest::newRow("minus") << "-3" << "3";
    QTest::newRow("letters") << "7,5kg" << "7,5";
    QTest::newRow("two spaces") << "1  2" << "1 2";
  }

  void typedKeyByKey() {
    QFETCH(QString, keys);
    QFETCH(QString, kept);
    QString field;
    // Filters after each key and feeds the result back, as a field does. This is why "1.2.3" ends
    // as "1.23" here but as "1.2" when pasted.
    for (const QChar key : keys) field = french_amount::typingFilter(field + key);
    QCOMPARE(field, kept);
  }

  void pastedText_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("whole") << "250" << "250";
    // A paste is cut at the first character that does not fit, and nothing after it is recovered.
    // Here that is the first one, so the field stays empty, while the same letter typed by hand
    // would only be skipped.
    QTest::newRow("leading letter") << "a12" << "";
    QTest::newRow("leading point") << ".5" << "";
    QTest::newRow("trailing point") << "12." << "12.";
    QTest::newRow("two points") << "1.2.3" << "1.2";
    QTest::newRow("unit after") << "7.5kg" << "7.5";
    // Spaces group whole digits only, so the text is cut at the space after the decimals and the 0
    // is lost with it.
    QTest::newRow("space after the mark") << "1,5 0" << "1,5";
  }

  void pastedText() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QCOMPARE(french_amount::typingFilter(pasted), kept);
  }
};

QTEST_GUILESS_MAIN(TestFrenchAmount)
#include "tst_french_amount.moc"
