#pragma once
// Codec of Intervention: eight fields, all required.

#include "vessa/type_adapter.h"
#include "intervention.h"

class InterventionAdapter : public vessa::TypeAdapter<Intervention> {
 public:
  static constexpr int kTypeId = 1;
  static constexpr int kFieldCount = 8;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<Intervention> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const Intervention& value) const override;
};
