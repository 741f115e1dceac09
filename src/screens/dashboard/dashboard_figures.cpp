/*
 * Counts records as they are fed in and groups equipment by exact type, with shareIndex_ mapping
 * each type to its entry in the share list.
 */
#include "dashboard_figures.h"

#include "type_palette.h"

void DashboardFiguresBuilder::addEquipement(const QString& type, MaintenanceStatus status) {
  ++figures_.equipementCount;
  switch (status) {
    case MaintenanceStatus::enRetard: ++figures_.lateCount; break;
    case MaintenanceStatus::bientot: ++figures_.soonCount; break;
    case MaintenanceStatus::aJour: break;
  }
  const auto found = shareIndex_.constFind(type);
  if (found != shareIndex_.constEnd()) {
    ++figures_.typeShares[*found].count;
    return;
  }
  // Taken before the append, so it is the new entry's index and picks its colour: types A, B, A
  // give A a count of 2 at 0 and B a count of 1 at 1.
  const qsizetype position = figures_.typeShares.size();
  shareIndex_.insert(type, position);
  figures_.typeShares.append(TypeShare{type, 1, type_palette::colorAt(int(position))});
}

void DashboardFiguresBuilder::addIntervention(double cout) {
  ++figures_.interventionCount;
  figures_.totalCost += cout;
}

void DashboardFiguresBuilder::addPanne() { ++figures_.panneCount; }
