#include "french_format.h"

#include <QLocale>

#include <cmath>

namespace french_format {

namespace {

const QLocale& french() {
  static const QLocale locale(QLocale::French, QLocale::France);
  return locale;
}

const QString kEuroSign = QStringLiteral("€");

}  // namespace

QString wholeEuros(double amount) {
  // Rounded here rather than by the locale so that halves always go away from
  // zero, and a small negative amount does not come out as a negative zero.
  double rounded = std::round(amount);
  if (rounded == 0.0) rounded = 0.0;
  return french().toCurrencyString(rounded, kEuroSign, 0);
}

QString euros(double amount) {
  return french().toCurrencyString(amount, kEuroSign, 2);
}

QString shortDate(const QDate& date) {
  // Digits only: no need to go through the locale.
  return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString shortDate(const QDateTime& dateTime) { return shortDate(dateTime.toLocalTime().date()); }

QString longDate(const QDate& date) {
  return french().toString(date, QStringLiteral("dddd d MMMM yyyy"));
}

QString longDate(const QDateTime& dateTime) { return longDate(dateTime.toLocalTime().date()); }

}  // namespace french_format
