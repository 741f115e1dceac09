/*
 * Works out each equipment's maintenance entry against one fixed "now", from the anniversary alone
 * or from the service's facts, depending on the rule read at construction.
 */
#include "maintenance_calendar.h"

#include "clock.h"
#include "french_format.h"
#include "vessa_service.h"

MaintenanceCalendar::MaintenanceCalendar() : MaintenanceCalendar(Clock::now()) {}

MaintenanceCalendar::MaintenanceCalendar(QDateTime now) : now_(std::move(now)) {}

MaintenanceCalendar::MaintenanceCalendar(const VessaService& service)
    : MaintenanceCalendar(service, Clock::now()) {}

// The service is kept by pointer and must outlive the calendar.
MaintenanceCalendar::MaintenanceCalendar(const VessaService& service, QDateTime now)
    : service_(&service), rule_(service.maintenanceRule()), now_(std::move(now)) {}

MaintenanceCalendar::Entry MaintenanceCalendar::of(const Equipement& equipement) {
  if (rule_ == MaintenanceRule::anniversaire || !service_)
    return ofAnniversary(equipement.dateMiseEnService);
  MaintenanceFacts facts;
  facts.dateMiseEnService = equipement.dateMiseEnService;
  facts.lastPreventiveEnd = service_->lastPreventiveEnd(equipement.id);
  facts.periodiciteMois = service_->periodiciteMois(equipement.id);
  return maintenanceDue(rule_, now_, facts);
}

MaintenanceCalendar::Entry MaintenanceCalendar::ofAnniversary(const QDateTime& dateMiseEnService) {
  const QDate day = french_format::localDay(dateMiseEnService);
  if (!day.isValid()) {
    // An invalid day has no slot of its own, so its result is not kept.
    return maintenanceDue(MaintenanceRule::anniversaire, now_, {dateMiseEnService, {}, 12});
  }
  // 32 slots per month leave room for every day: 29 February is 2 * 32 + 29 = 93, and 31 December
  // is 415, the last of the 13 * 32 slots.
  const size_t slot = size_t(day.month()) * 32 + size_t(day.day());
  if (!known_[slot]) {
    entries_[slot] = maintenanceDue(MaintenanceRule::anniversaire, now_, {dateMiseEnService, {}, 12});
    known_[slot] = true;
  }
  return entries_[slot];
}
