#include "equipement.h"

#include "clock.h"

Equipement::Equipement(QString id, QString nom, QString type, QDateTime dateMiseEnService,
                       std::shared_ptr<vessa::VessaList> interventions,
                       std::shared_ptr<vessa::VessaList> pannes)
    : id(std::move(id)),
      nom(std::move(nom)),
      type(std::move(type)),
      dateMiseEnService(std::move(dateMiseEnService)),
      interventions(std::move(interventions)),
      pannes(std::move(pannes)) {}

QDateTime Equipement::prochaineMaintenance() const {
  return nextMaintenanceDate(dateMiseEnService, Clock::now());
}

MaintenanceStatus Equipement::maintenanceStatus() const {
  const QDateTime now = Clock::now();
  return maintenanceStatusFor(now, prochaineMaintenance());
}
