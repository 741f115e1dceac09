#pragma once
// What a calendar shows, handed over whole: the entries (replaced at once
// on every reload) and the resources. Views redraw when either is reset.

#include <QHash>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "calendar_types.h"

class CalendarData : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int entryCount READ entryCount NOTIFY entriesReset)
  Q_PROPERTY(int resourceCount READ resourceCount NOTIFY resourcesReset)

 public:
  explicit CalendarData(QObject* parent = nullptr);

  void setEntries(QList<CalendarEntry> entries);
  void setResources(QList<CalendarResource> resources);

  const QList<CalendarEntry>& entries() const { return entries_; }
  const QList<CalendarResource>& resources() const { return resources_; }
  int entryCount() const { return int(entries_.size()); }
  int resourceCount() const { return int(resources_.size()); }
  // The entry with this id (the first one when ids repeat), or null.
  const CalendarEntry* entry(const QString& id) const;

 signals:
  void entriesReset();
  void resourcesReset();

 private:
  QList<CalendarEntry> entries_;
  QList<CalendarResource> resources_;
  QHash<QString, int> byId_;
};
