#pragma once
// Codec of Panne: five fields; dateReparation is a null while not repaired.

#include "vessa/type_adapter.h"
#include "panne.h"

class PanneAdapter : public vessa::TypeAdapter<Panne> {
 public:
  static constexpr int kTypeId = 2;
  static constexpr int kFieldCount = 5;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<Panne> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const Panne& value) const override;
};
