#pragma once
// Days as they cross between C++ and QML: "yyyy-MM-dd" texts, never JS dates
// (a JS date is midnight UTC, the day before west of Greenwich). The date
// picker reads and answers them; the forms hand their dates over as them and
// take the picked day back through them.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace iso_day {

inline QString text(QDate day) { return day.toString(Qt::ISODate); }

// The local day of an instant.
inline QString text(const QDateTime& instant) {
  return text(instant.timeSpec() == Qt::LocalTime ? instant.date() : instant.toLocalTime().date());
}

// Invalid for a text that is no day of the calendar.
inline QDate parse(const QString& text) { return QDate::fromString(text, Qt::ISODate); }

// The start of that day in local time; none for a text that is no day.
inline std::optional<QDateTime> midnight(const QString& text) {
  const QDate day = parse(text);
  if (!day.isValid()) return std::nullopt;
  return day.startOfDay(Qt::LocalTime);
}

}  // namespace iso_day
