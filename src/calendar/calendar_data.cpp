/*
 * Stores the entries and resources whole and finds an entry by id through a hash of list
 * positions, rebuilt with each new list.
 */
#include "calendar_data.h"

CalendarData::CalendarData(QObject* parent) : QObject(parent) {}

void CalendarData::setEntries(QList<CalendarEntry> entries) {
  entries_ = std::move(entries);
  byId_.clear();
  byId_.reserve(entries_.size());
  // Walking backwards lets the earliest entry overwrite later ones with the same id.
  for (int i = int(entries_.size()) - 1; i >= 0; --i) byId_.insert(entries_[i].id, i);
  emit entriesReset();
}

void CalendarData::setResources(QList<CalendarResource> resources) {
  resources_ = std::move(resources);
  emit resourcesReset();
}

const CalendarEntry* CalendarData::entry(const QString& id) const {
  const auto it = byId_.constFind(id);
  return it == byId_.constEnd() ? nullptr : &entries_[*it];
}
