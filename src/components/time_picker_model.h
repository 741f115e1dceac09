#pragma once
// The time picker's state: an hour (0-23) and a minute (0-59), the "HH:mm"
// text they make, and what the keyboard does to them. Steps wrap round
// (23:59 plus a minute is 00:59 for the minute, the hour keeps). The field
// where a time is typed is read here too: what it holds becomes the time,
// or the French message under the field says it is none.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TimePickerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY timeChanged)
  Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY timeChanged)
  Q_PROPERTY(QString text READ text NOTIFY timeChanged)
  // Under the field while what was last read from it is no time; else empty.
  Q_PROPERTY(QString entryError READ entryError NOTIFY entryErrorChanged)

 public:
  static QString invalidEntryText() { return QStringLiteral("Heure invalide : saisir HH:mm"); }

  explicit TimePickerModel(QObject* parent = nullptr);

  int hour() const { return hour_; }
  void setHour(int hour);
  int minute() const { return minute_; }
  void setMinute(int minute);
  QString text() const;
  QString entryError() const { return entryError_; }

  // Both at once; values out of range are brought into it.
  Q_INVOKABLE void setTime(int hour, int minute);
  // Reads a typed time: "14:30", "14h30", "14.30", "1430", "930", "9" (on
  // the hour), blanks around ignored. Returns false and changes nothing when
  // the text is no time of day.
  Q_INVOKABLE bool setText(const QString& typed);
  // The arrows: one hour, or one minute, up or down, wrapping round.
  Q_INVOKABLE void stepHour(int delta);
  Q_INVOKABLE void stepMinute(int delta);

  // The picker opens on this time, with no message.
  Q_INVOKABLE void start(int hour, int minute);
  // Takes what the field holds: the time shown as it is, or a time typed
  // (setText). False, with entryError set and the time kept, when it is no
  // time of day.
  Q_INVOKABLE bool readEntry(const QString& typed);
  // Up or Down in the field: what it holds is read first, then the hours
  // step when the cursor stands in them (positions 0 to 2), else the
  // minutes. False, stepping nothing, when the field holds no time.
  Q_INVOKABLE bool stepEntry(const QString& typed, int cursorPosition, int delta);

 signals:
  void timeChanged();
  void entryErrorChanged();

 private:
  void setEntryError(const QString& error);

  int hour_ = 0;
  int minute_ = 0;
  QString entryError_;
};
