#pragma once
// One piece of equipment of the plant, stored under its id.

#include <QDateTime>
#include <QString>

#include <memory>

#include "maintenance_status.h"
#include "vessa/vessa_object.h"

namespace vessa {
class VessaList;
}

class Equipement : public vessa::VessaObject {
 public:
  Equipement() = default;
  Equipement(QString id, QString nom, QString type, QDateTime dateMiseEnService,
             std::shared_ptr<vessa::VessaList> interventions = nullptr,
             std::shared_ptr<vessa::VessaList> pannes = nullptr);

  QString id;
  QString nom;
  QString type;
  QDateTime dateMiseEnService;  // local; its day and month give the maintenance date
  // Kept for the stored layout; the application never sets them. History is
  // found through Intervention::equipementId and Panne::equipementId.
  std::shared_ptr<vessa::VessaList> interventions;
  std::shared_ptr<vessa::VessaList> pannes;

  // Local midnight of the next yearly maintenance, from Clock::now().
  QDateTime prochaineMaintenance() const;
  // Reads the clock, then the next maintenance date (which reads it again).
  MaintenanceStatus maintenanceStatus() const;
};
