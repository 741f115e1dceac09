/*
 * Works out the due day and state of many equipment against a single clock reading. The service
 * constructors find two boundary days once, after which of() turns a due day into a state with two
 * comparisons. Under the anniversary rule, results are kept by day and month as they are first
 * asked for.
 */
#include "maintenance_schedule.h"

#include "clock.h"
#include "french_format.h"
#include "vessa_service.h"

MaintenanceSchedule::MaintenanceSchedule() : MaintenanceSchedule(Clock::now()) {}

// Leaves the two boundary days unset: without a service, of() goes to ofAnniversary(), which does
// not read them.
MaintenanceSchedule::MaintenanceSchedule(QDateTime now) : now_(std::move(now)) {}

MaintenanceSchedule::MaintenanceSchedule(const VessaService& service)
    : MaintenanceSchedule(service, Clock::now()) {}

MaintenanceSchedule::MaintenanceSchedule(const VessaService& service, QDateTime now)
    : service_(&service), rule_(service.maintenanceRule()), now_(std::move(now)) {
  // The state only grows with the due day: find where it changes near today
  // and compare days from then on.
  const QDate today = now_.toLocalTime().date();
  auto firstDayWith = [this](QDate from, auto reached) {
    // A few days at most; the bound only guards against an invalid clock.
    for (int i = 0; i < 8 && !reached(maintenanceDueOn(from, now_).status); ++i)
      from = from.addDays(1);
    return from;
  };
  // The search must start before the boundary, or it would stop at once on a day that is not the
  // first. With today 10 June it probes from 7 June and gives up at 15 June.
  firstNotLate_ = firstDayWith(today.addDays(-3), [](MaintenanceStatus s) {
    return s != MaintenanceStatus::enRetard;
  });
  firstUpToDate_ = firstDayWith(today.addDays(27), [](MaintenanceStatus s) {
    return s == MaintenanceStatus::aJour;
  });
}

MaintenanceStatus MaintenanceSchedule::statusOn(const QDate& day) const {
  if (day < firstNotLate_) return MaintenanceStatus::enRetard;
  if (day >= firstUpToDate_) return MaintenanceStatus::aJour;
  return MaintenanceStatus::bientot;
}

MaintenanceSchedule::Entry MaintenanceSchedule::of(const Equipement& equipement) {
  // The anniversary needs nothing but the commissioning date, so the service is not asked for
  // facts.
  if (rule_ == MaintenanceRule::anniversaire || !service_)
    return ofAnniversary(equipement.dateMiseEnService);
  MaintenanceFacts facts;
  facts.dateMiseEnService = equipement.dateMiseEnService;
  facts.lastPreventiveEnd = service_->lastPreventiveEnd(equipement.id);
  facts.periodiciteMois = service_->periodiciteMois(equipement.id);
  const QDate day = maintenanceDueDay(rule_, now_, facts);
  return {day, statusOn(day)};
}

MaintenanceSchedule::Entry MaintenanceSchedule::ofAnniversary(const QDateTime& dateMiseEnService) {
  const QDate day = french_format::localDay(dateMiseEnService);
  // An invalid day has no slot in the table, so its answer is worked out each time.
  if (!day.isValid()) {
    return maintenanceDue(MaintenanceRule::anniversaire, now_, {dateMiseEnService, {}, 12});
  }
  // 29 February gives 2 * 32 + 29 = 93, and 31 December gives 415, the last of the 416 slots. The
  // year is not part of the slot.
  const size_t slot = size_t(day.month()) * 32 + size_t(day.day());
  if (!known_[slot]) {
    entries_[slot] = maintenanceDue(MaintenanceRule::anniversaire, now_, {dateMiseEnService, {}, 12});
    known_[slot] = true;
  }
  return entries_[slot];
}
