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

// A local date-time already carries its local day; converting it would ask
// the system's time zone data again, at the cost of a file check per call.
QDate localDay(const QDateTime& dateTime) {
  return dateTime.timeSpec() == Qt::LocalTime ? dateTime.date() : dateTime.toLocalTime().date();
}

QString shortDate(const QDate& date) {
  // Digits only: built by hand, lists format thousands of them.
  if (!date.isValid() || date.year() < 0 || date.year() > 9999) return {};
  const int y = date.year();
  const int m = date.month();
  const int d = date.day();
  const char text[10] = {char('0' + d / 10), char('0' + d % 10), '/',
                         char('0' + m / 10), char('0' + m % 10), '/',
                         char('0' + y / 1000), char('0' + y / 100 % 10),
                         char('0' + y / 10 % 10), char('0' + y % 10)};
  return QString::fromLatin1(text, 10);
}

QString shortDate(const QDateTime& dateTime) { return shortDate(localDay(dateTime)); }

QString longDate(const QDate& date) {
  return french().toString(date, QStringLiteral("dddd d MMMM yyyy"));
}

QString longDate(const QDateTime& dateTime) { return longDate(localDay(dateTime)); }

}  // namespace french_format
