#pragma once
// Amounts and dates as every screen shows them, always in French of
// France whatever the system's own locale.

#include <QDateTime>
#include <QString>

namespace french_format {

// Euros rounded half away from zero to whole units, thousands grouped the
// French way, then a no-break space and the euro sign: 1234.5 -> "1 235 €".
// A negative amount starts with a minus sign: -3 -> "-3 €".
QString wholeEuros(double amount);

// Euros with two decimals, cents rounded half away from zero:
// 1200 -> "1 200,00 €", -3 -> "-3,00 €".
QString euros(double amount);

// The day of a date-time in local time.
QDate localDay(const QDateTime& dateTime);

// The local day as day/month/year with two-digit day and month: "05/03/2026".
QString shortDate(const QDateTime& dateTime);
QString shortDate(const QDate& date);

// The local day with its weekday and month name: "jeudi 5 mars 2026".
QString longDate(const QDateTime& dateTime);
QString longDate(const QDate& date);

}  // namespace french_format
