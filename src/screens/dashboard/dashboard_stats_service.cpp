// DashboardStats bound to the data service: every notification rebuilds the
// figures from the three registers the dashboard reads.

#include "dashboard_stats.h"

#include "clock.h"
#include "maintenance_schedule.h"
#include "vessa_service.h"

void DashboardStats::setService(VessaService* service) {
  if (service == service_) return;
  disconnect(serviceConnection_);
  service_ = service;
  if (service_)
    serviceConnection_ = connect(service_, &VessaService::changed, this, &DashboardStats::rebuild);
  emit serviceChanged();
  rebuild();
}

void DashboardStats::rebuild() {
  setFigures(service_ ? computeFigures(*service_) : DashboardFigures{});
}

DashboardFigures DashboardStats::computeFigures(const VessaService& service) {
  DashboardFiguresBuilder builder;
  // A register the service has not opened yet (start-up) or has closed
  // (shutdown, a restore) reads as empty.
  // One reading of the clock; each anniversary worked out once.
  MaintenanceSchedule states(service, Clock::now());
  for (const auto& equipement : service.equipementRegister().all())
    if (equipement) builder.addEquipement(equipement->type, states.of(*equipement).status);
  for (const auto& intervention : service.interventionRegister().all())
    if (intervention) builder.addIntervention(intervention->cout);
  for (const auto& panne : service.panneRegister().all())
    if (panne) builder.addPanne();
  return builder.result();
}
