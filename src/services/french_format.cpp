#include "french_format.h"

#include <QLocale>

#include "money.h"

namespace french_format {

namespace {

const QLocale& french() {
  static const QLocale locale(QLocale::French, QLocale::France);
  return locale;
}

}  // namespace

QString wholeEuros(double amount) { return money::format(amount, money::Style::WholeEuros); }

QString euros(double amount) { return money::format(amount, money::Style::Euros); }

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
