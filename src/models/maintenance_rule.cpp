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

QDateTime addMaintenanceMonths(const QDateTime& from, int months) {
  // QDate::addMonths keeps the day when the month has it, else takes the
  // month's last day.
  return from.toLocalTime().date().addMonths(months).startOfDay(Qt::LocalTime);
}

MaintenanceDue maintenanceDue(MaintenanceRule rule, const QDateTime& now,
                              const MaintenanceFacts& facts) {
  QDateTime next;
  if (rule == MaintenanceRule::derniereIntervention) {
    const QDateTime& from = facts.lastPreventiveEnd ? *facts.lastPreventiveEnd : facts.dateMiseEnService;
    next = addMaintenanceMonths(from, facts.periodiciteMois);
  } else {
    next = nextMaintenanceDate(facts.dateMiseEnService, now);
  }
  return {next, maintenanceStatusFor(now, next)};
}
