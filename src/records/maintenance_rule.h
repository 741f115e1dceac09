#pragma once
// The two ways of working out when an equipment's next preventive maintenance
// is due, and the one function that gives its date and state under either.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

#include "maintenance_status.h"

enum class MaintenanceRule : uint8_t {
  // The coming anniversary of the commissioning date (the default).
  anniversaire = 0,
  // The end of the latest preventive intervention, or the commissioning date
  // when there is none, plus the equipment's periodicity.
  derniereIntervention = 1,
};

// "Anniversaire de la mise en service", "Selon la dernière intervention préventive".
QString maintenanceRuleLabel(MaintenanceRule rule);

struct MaintenanceDue {
  QDate day;  // the day the maintenance is due
  MaintenanceStatus status = MaintenanceStatus::aJour;

  // Local midnight of that day.
  QDateTime next() const { return day.startOfDay(Qt::LocalTime); }
};

// What the rule needs to know of one equipment.
struct MaintenanceFacts {
  QDateTime dateMiseEnService;
  // End of the latest "Préventive" intervention, whatever its date (one
  // recorded ahead counts from its end).
  std::optional<QDateTime> lastPreventiveEnd;
  int periodiciteMois = 12;
};

// Local midnight of the day `months` months after `from`'s local day. A day
// the target month lacks (31st, 29 February) falls on that month's last day:
// adding months never skips a month.
QDateTime addMaintenanceMonths(const QDateTime& from, int months);

// The calendar day the maintenance is due at `now`, under `rule`.
QDate maintenanceDueDay(MaintenanceRule rule, const QDateTime& now, const MaintenanceFacts& facts);

// Next maintenance date (local midnight of maintenanceDueDay) and state of
// one equipment at `now`. Under the second rule the state stays enRetard
// until a preventive intervention moves the date; the thresholds are those
// of maintenanceStatusFor.
MaintenanceDue maintenanceDue(MaintenanceRule rule, const QDateTime& now,
                              const MaintenanceFacts& facts);
// The same for a due day already known (many equipment share one).
MaintenanceDue maintenanceDueOn(const QDate& day, const QDateTime& now);
