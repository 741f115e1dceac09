#pragma once
// Codec of Role: one byte, the value's position; an unknown byte reads as
// technicien.

#include "role.h"
#include "vessa/type_adapter.h"

using RoleValue = vessa::EnumValue<Role>;

class RoleAdapter : public vessa::TypeAdapter<RoleValue> {
 public:
  static constexpr int kTypeId = 4;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<RoleValue> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const RoleValue& value) const override;
};
