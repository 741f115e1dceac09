#pragma once
// Every number the dashboard shows, computed in one pass over the register.
// Kept free of the data service and of Qt Quick so that tests and the
// benchmark feed it plain values.

#include <QList>
#include <QHash>
#include <QtGui/qrgb.h>
#include <QString>

#include "records/maintenance_status.h"

// One entry of the chart by type, in the order in which the type was first met.
struct TypeShare {
  QString type;  // exact text: no trimming, no case folding
  int count = 0;
  QRgb color = 0;

  bool operator==(const TypeShare&) const = default;
};

struct DashboardFigures {
  int equipementCount = 0;
  int interventionCount = 0;
  int panneCount = 0;
  double totalCost = 0.0;  // sum of every intervention's cost, whatever its equipment
  int lateCount = 0;       // maintenance enRetard
  int soonCount = 0;       // maintenance bientot
  QList<TypeShare> typeShares;
};

// Accumulates records one at a time; result() may be called at any point.
class DashboardFiguresBuilder {
 public:
  void addEquipement(const QString& type, MaintenanceStatus status);
  void addIntervention(double cout);
  void addPanne();

  const DashboardFigures& result() const { return figures_; }

 private:
  DashboardFigures figures_;
  QHash<QString, qsizetype> shareIndex_;  // type -> position in typeShares
};
