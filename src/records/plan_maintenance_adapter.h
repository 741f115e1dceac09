#pragma once
// Codec of PlanMaintenance: two fields, the equipment's id and the months.

#include "plan_maintenance.h"
#include "vessa/type_adapter.h"

class PlanMaintenanceAdapter : public vessa::TypeAdapter<PlanMaintenance> {
 public:
  static constexpr int kTypeId = 9;
  static constexpr int kFieldCount = 2;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<PlanMaintenance> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const PlanMaintenance& value) const override;
};
