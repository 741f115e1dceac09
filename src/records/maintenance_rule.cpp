#include "maintenance_rule.h"

#include <QDate>

QString maintenanceRuleLabel(MaintenanceRule rule) {
  switch (rule) {
    case MaintenanceRule::anniversaire:
      return QStringLiteral("Anniversaire de la mise en service");
    case MaintenanceRule::derniereIntervention:
      return QStringLiteral("Selon la dernière intervention préventive");
  }
  return QStringLiteral("Anniversaire de la mise en service");
}

namespace {

// QDate::addMonths keeps the day when the month has it, else takes the
// month's last day.
QDate monthsAfter(const QDateTime& from, int months) {
  // Stored dates are local already; converting them costs two zone lookups.
  const QDate day = from.timeSpec() == Qt::LocalTime ? from.date() : from.toLocalTime().date();
  return day.addMonths(months);
}

}  // namespace

QDateTime addMaintenanceMonths(const QDateTime& from, int months) {
  return monthsAfter(from, months).startOfDay(Qt::LocalTime);
}

QDate maintenanceDueDay(MaintenanceRule rule, const QDateTime& now, const MaintenanceFacts& facts) {
  if (rule == MaintenanceRule::derniereIntervention) {
    const QDateTime& from = facts.lastPreventiveEnd ? *facts.lastPreventiveEnd : facts.dateMiseEnService;
    return monthsAfter(from, facts.periodiciteMois);
  }
  return nextMaintenanceDate(facts.dateMiseEnService, now).date();
}

MaintenanceDue maintenanceDueOn(const QDate& day, const QDateTime& now) {
  // startOfDay copes with a zone whose clocks skip midnight itself.
  return {day, maintenanceStatusFor(now, day.startOfDay(Qt::LocalTime))};
}

MaintenanceDue maintenanceDue(MaintenanceRule rule, const QDateTime& now,
                              const MaintenanceFacts& facts) {
  return maintenanceDueOn(maintenanceDueDay(rule, now, facts), now);
}
