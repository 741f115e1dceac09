#pragma once
// The time picker's state: an hour (0-23) and a minute (0-59), the "HH:mm"
// text they make, and what the keyboard does to them. Steps wrap round
// (23:59 plus a minute is 00:59 for the minute, the hour keeps).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TimePickerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY timeChanged)
  Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY timeChanged)
  Q_PROPERTY(QString text READ text NOTIFY timeChanged)

 public:
  explicit TimePickerModel(QObject* parent = nullptr);

  int hour() const { return hour_; }
  void setHour(int hour);
  int minute() const { return minute_; }
  void setMinute(int minute);
  QString text() const;

  // Both at once; values out of range are brought into it.
  Q_INVOKABLE void setTime(int hour, int minute);
  // Reads a typed time: "14:30", "14h30", "14.30", "1430", "930", "9" (on
  // the hour), blanks around ignored. Returns false and changes nothing when
  // the text is no time of day.
  Q_INVOKABLE bool setText(const QString& typed);
  // The arrows: one hour, or one minute, up or down, wrapping round.
  Q_INVOKABLE void stepHour(int delta);
  Q_INVOKABLE void stepMinute(int delta);

 signals:
  void timeChanged();

 private:
  int hour_ = 0;
  int minute_ = 0;
};
