#pragma once
// Next maintenance date and state of many equipment against one reading of
// the clock and one maintenance rule: the equipment list and detail, the
// dashboard's counts and its "À venir" card, the CSV export and the
// maintenance plan all read them here, so that every screen agrees.

#include <QDateTime>

#include <array>

#include "equipement.h"
#include "maintenance_rule.h"

class VessaService;

class MaintenanceSchedule {
 public:
  using Entry = MaintenanceDue;

  // The anniversary rule; reads the clock once (Clock::now()).
  MaintenanceSchedule();
  explicit MaintenanceSchedule(QDateTime now);
  // The service's rule, plans and latest preventive interventions.
  explicit MaintenanceSchedule(const VessaService& service);
  MaintenanceSchedule(const VessaService& service, QDateTime now);

  Entry of(const Equipement& equipement);
  // The anniversary rule only: each of the 366 possible anniversaries is
  // worked out at most once.
  Entry ofAnniversary(const QDateTime& dateMiseEnService);

  MaintenanceRule rule() const { return rule_; }
  const QDateTime& now() const { return now_; }

 private:
  const VessaService* service_ = nullptr;
  MaintenanceRule rule_ = MaintenanceRule::anniversaire;
  QDateTime now_;
  std::array<Entry, 13 * 32> entries_{};
  std::array<bool, 13 * 32> known_{};
  // The state of a due day: late before the first, up to date from the
  // second (worked out once, with maintenanceStatusFor at the boundaries).
  MaintenanceStatus statusOn(const QDate& day) const;
  QDate firstNotLate_;
  QDate firstUpToDate_;
};
