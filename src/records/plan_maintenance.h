#pragma once
// How often one piece of equipment is to be maintained, stored under the
// equipment's id in a box of its own, so that the equipment's record keeps
// its layout. An equipment without a plan is maintained every
// kDefaultPeriodiciteMois months.

#include <QString>

#include <cstdint>

#include "vessa/vessa_object.h"

class PlanMaintenance : public vessa::VessaObject {
 public:
  static constexpr int kDefaultPeriodiciteMois = 12;
  static constexpr int kMinPeriodiciteMois = 1;
  static constexpr int kMaxPeriodiciteMois = 120;

  PlanMaintenance() = default;
  PlanMaintenance(QString equipementId, int64_t periodiciteMois)
      : equipementId(std::move(equipementId)), periodiciteMois(periodiciteMois) {}

  QString equipementId;
  int64_t periodiciteMois = kDefaultPeriodiciteMois;  // months between two preventive maintenances
};
