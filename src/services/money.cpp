/*
 * Turns an amount into text in one of several styles: the value is rounded as a magnitude, written
 * with its separators and currency text, and the minus sign is put in front at the end.
 */
#include "money.h"

#include <QLocale>

#include <cmath>

namespace money {

namespace {

const QLocale& french() {
  static const QLocale locale(QLocale::French, QLocale::France);
  return locale;
}

}  // namespace

QString format(double amount, Style style) {
  if (!std::isfinite(amount))
    return style == Style::Field || style == Style::Csv ? QString() : QStringLiteral("—");
  const int decimals = style == Style::WholeEuros ? 0 : 2;
  const double scale = decimals == 0 ? 1.0 : 100.0;
  const double magnitude = std::round(std::abs(amount) * scale) / scale;
  // The sign is decided after rounding: -2.5 in whole euros has magnitude 3 and gives a leading
  // minus, while a magnitude of zero gets none.
  const bool negative = amount < 0 && magnitude != 0.0;

  QString text;
  switch (style) {
    case Style::WholeEuros:
    case Style::Euros:
      // Qt writes a negative amount between brackets, as accountants do;
      // the screens show a minus sign.
      text = french().toCurrencyString(magnitude, QStringLiteral("€"), decimals);
      break;
    case Style::ShopTable:
      text = QString::number(magnitude, 'f', 2) + QStringLiteral(" €");
      break;
    case Style::Sheet:
      text = QString::number(magnitude, 'f', 2) + QStringLiteral(" Euros");
      break;
    case Style::Field:
      text = QString::number(magnitude, 'f', 2);
      break;
    case Style::Csv:
      // QString::number writes a point whatever the locale, so the swap to a comma gives the same
      // result everywhere.
      text = QString::number(magnitude, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
      break;
  }
  return negative ? QLatin1Char('-') + text : text;
}

}  // namespace money
