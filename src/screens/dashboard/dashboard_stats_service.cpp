// DashboardStats bound to the data service: every notification rebuilds the
// figures from the three boxes the dashboard reads.

#include "dashboard_stats.h"

#include <QHash>

#include "clock.h"
#include "vessa_service.h"

namespace {

// An equipment's maintenance state depends only on the day and month of its
// commissioning date and on the current instant, so it is worked out once per
// distinct anniversary (at most 366) rather than once per record, from one
// reading of the clock for the whole dashboard.
class MaintenanceStates {
 public:
  explicit MaintenanceStates(QDateTime now) : now_(std::move(now)) {}

  MaintenanceStatus of(const Equipement& equipement) {
    const QDate day = equipement.dateMiseEnService.toLocalTime().date();
    const int anniversary = day.month() * 32 + day.day();
    const auto found = cache_.constFind(anniversary);
    if (found != cache_.constEnd()) return *found;
    const MaintenanceStatus status =
        maintenanceStatusFor(now_, nextMaintenanceDate(equipement.dateMiseEnService, now_));
    cache_.insert(anniversary, status);
    return status;
  }

 private:
  QDateTime now_;
  QHash<int, MaintenanceStatus> cache_;
};

}  // namespace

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
  // A box the service has not opened yet (start-up) or has closed (shutdown)
  // simply counts as empty.
  const auto usable = [](const auto& box) { return box && box->isOpen(); };
  if (usable(service.equipementsBox())) {
    MaintenanceStates states(Clock::now());
    for (const auto& equipement : service.equipementsBox()->values())
      if (equipement) builder.addEquipement(equipement->type, states.of(*equipement));
  }
  if (usable(service.interventionsBox())) {
    for (const auto& intervention : service.interventionsBox()->values())
      if (intervention) builder.addIntervention(intervention->cout);
  }
  if (usable(service.pannesBox())) {
    for (const auto& panne : service.pannesBox()->values())
      if (panne) builder.addPanne();
  }
  return builder.result();
}
