#pragma once
// What the calendar draws: entries (appointments of any kind) and the
// resources whose rows they sit in. The calendar knows nothing else of them.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

struct CalendarEntry {
  QString id;  // opaque to the calendar; handed back by entryTapped
  QDateTime start;
  QDateTime end;
  QString subject;
  QColor color;
  QList<qint64> resourceIds;  // drawn in the row of each of these resources
  QString detail;             // a line under the subject in the schedule list
};

struct CalendarResource {
  qint64 id = -1;
  QString name;
  QColor color;
};
