#pragma once
// Codec of Equipement: six fields; the two link lists are written as nulls when unset.

#include "vessa/type_adapter.h"
#include "equipement.h"

class EquipementAdapter : public vessa::TypeAdapter<Equipement> {
 public:
  static constexpr int kTypeId = 0;
  static constexpr int kFieldCount = 6;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<Equipement> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const Equipement& value) const override;
};
