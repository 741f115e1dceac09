#include "maintenance_calendar.h"

#include "clock.h"
#include "french_format.h"

MaintenanceCalendar::MaintenanceCalendar() : MaintenanceCalendar(Clock::now()) {}

MaintenanceCalendar::MaintenanceCalendar(QDateTime now) : now_(std::move(now)) {}

MaintenanceCalendar::Entry MaintenanceCalendar::of(const QDateTime& dateMiseEnService) {
  const QDate day = french_format::localDay(dateMiseEnService);
  if (!day.isValid()) {
    const QDateTime next = nextMaintenanceDate(dateMiseEnService, now_);
    return {next, maintenanceStatusFor(now_, next)};
  }
  const size_t slot = size_t(day.month()) * 32 + size_t(day.day());
  if (!known_[slot]) {
    entries_[slot].next = nextMaintenanceDate(dateMiseEnService, now_);
    entries_[slot].status = maintenanceStatusFor(now_, entries_[slot].next);
    known_[slot] = true;
  }
  return entries_[slot];
}
