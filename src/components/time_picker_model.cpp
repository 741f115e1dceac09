/*
 * Holds one hour and minute pair, which typing and arrow steps both change through setTime(),
 * where values are clamped and the change is signalled. Typed text goes through readEntry(), which
 * has setText() parse it and then sets or clears the message. An arrow press in the field goes
 * through stepEntry(), which reads the text before stepping.
 */
#include "time_picker_model.h"

#include <QRegularExpression>

namespace {

// The remainder of a negative value is negative in C++, so size is added back: wrap(-1, 24) goes
// from -1 to 23.
int wrap(int value, int size) { return ((value % size) + size) % size; }

}  // namespace

TimePickerModel::TimePickerModel(QObject* parent) : QObject(parent) {}

void TimePickerModel::setHour(int hour) { setTime(hour, minute_); }

void TimePickerModel::setMinute(int minute) { setTime(hour_, minute); }

void TimePickerModel::setTime(int hour, int minute) {
  hour = qBound(0, hour, 23);
  minute = qBound(0, minute, 59);
  if (hour == hour_ && minute == minute_) return;
  hour_ = hour;
  minute_ = minute;
  emit timeChanged();
}

QString TimePickerModel::text() const {
  return QStringLiteral("%1:%2")
      .arg(hour_, 2, 10, QLatin1Char('0'))
      .arg(minute_, 2, 10, QLatin1Char('0'));
}

bool TimePickerModel::setText(const QString& typed) {
  static const QRegularExpression separated(
      QStringLiteral("^(\\d{1,2})\\s*[:hH.]\\s*(\\d{1,2})?$"));
  static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
  const QString text = typed.trimmed();
  int hour = -1;
  int minute = 0;
  if (const auto match = separated.match(text); match.hasMatch()) {
    hour = match.captured(1).toInt();
    // "14h" is on the hour; a lone minute digit is the minute ("9:5" is 09:05).
    if (match.hasCaptured(2)) minute = match.captured(2).toInt();
  } else if (digits.match(text).hasMatch()) {
    // Up to two digits: the hour. Three or four: the last two are the minutes.
    if (text.size() <= 2) {
      hour = text.toInt();
    } else {
      // "930" splits into hour 9 and minute 30.
      hour = text.left(text.size() - 2).toInt();
      minute = text.right(2).toInt();
    }
  } else {
    return false;
  }
  // Checked before setTime(), which clamps: otherwise "25:00" would be accepted as 23:00.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  setTime(hour, minute);
  return true;
}

void TimePickerModel::stepHour(int delta) { setTime(wrap(hour_ + delta, 24), minute_); }

void TimePickerModel::stepMinute(int delta) { setTime(hour_, wrap(minute_ + delta, 60)); }

void TimePickerModel::setEntryError(const QString& error) {
  if (error == entryError_) return;
  entryError_ = error;
  emit entryErrorChanged();
}

void TimePickerModel::start(int hour, int minute) {
  setTime(hour, minute);
  // Cleared separately, since setTime() leaves the message alone and returns early when the time
  // is unchanged.
  setEntryError({});
}

bool TimePickerModel::readEntry(const QString& typed) {
  // The time shown, untouched, needs no reading.
  if (typed != text() && !setText(typed)) {
    setEntryError(invalidEntryText());
    return false;
  }
  setEntryError({});
  return true;
}

bool TimePickerModel::stepEntry(const QString& typed, int cursorPosition, int delta) {
  // The typed time is stored first, so "9:59" with the minute stepped up gives 09:00.
  if (!readEntry(typed)) return false;
  if (cursorPosition <= 2)
    stepHour(delta);
  else
    stepMinute(delta);
  return true;
}
