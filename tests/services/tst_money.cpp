// Every style of amount from one table: rounding halves away from zero on
// the magnitude, no sign on an amount that rounds to nothing, large amounts
// exact, and an amount that is not a number.

#include <QTest>

#include <cmath>
#include <limits>

#include "money.h"

using money::Style;

namespace {

// French grouping and the space before "€" are no-break spaces (narrow or
// not, by Qt's locale data); "_" stands for either in the table.
QString normalised(QString text) {
  for (QChar space : {QChar(0x00A0), QChar(0x202F), QChar(' ')})
    text.replace(space, QLatin1Char('_'));
  return text;
}

}  // namespace

class TestMoney : public QObject {
  Q_OBJECT

 private slots:
  void format_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double twoTo53 = 9007199254740992.0;
    struct Row {
      const char* name;
      double amount;
      Style style;
      const char* expected;
    };
    const Row rows[] = {
        {"euros", 1234.5, Style::Euros, "1_234,50_€"},
        {"euros, half a cent up", 0.125, Style::Euros, "0,13_€"},
        {"euros, negative", -3, Style::Euros, "-3,00_€"},
        {"euros, a negative that rounds to nothing", -0.001, Style::Euros, "0,00_€"},
        {"euros, not a number", nan, Style::Euros, "—"},
        {"whole euros", 1234.5, Style::WholeEuros, "1_235_€"},
        {"whole euros, negative half", -2.5, Style::WholeEuros, "-3_€"},
        {"whole euros, 2^53", twoTo53, Style::WholeEuros, "9_007_199_254_740_992_€"},
        {"shop table", 12.5, Style::ShopTable, "12.50_€"},
        {"shop table, minus nothing", -0.001, Style::ShopTable, "0.00_€"},
        {"shop table, not a number", nan, Style::ShopTable, "—"},
        {"sheet", 12.5, Style::Sheet, "12.50_Euros"},
        {"sheet, minus zero", -0.0, Style::Sheet, "0.00_Euros"},
        {"field", 12.345, Style::Field, "12.35"},
        {"field, negative", -7.1, Style::Field, "-7.10"},
        {"field, not a number", nan, Style::Field, ""},
        {"csv", 1234.5, Style::Csv, "1234,50"},
        {"csv, negative", -3.5, Style::Csv, "-3,50"},
        {"csv, 2^53", twoTo53, Style::Csv, "9007199254740992,00"},
        {"csv, infinite", std::numeric_limits<double>::infinity(), Style::Csv, ""},
    };
    for (const Row& row : rows)
      QTest::newRow(row.name) << row.amount << int(row.style) << QString::fromUtf8(row.expected);
  }

  void format() {
    QFETCH(double, amount);
    QFETCH(int, style);
    QFETCH(QString, expected);
    QCOMPARE(normalised(money::format(amount, Style(style))), expected);
  }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
