#pragma once
// Codec of Collaborateur: three fields, the role as a typed value of RoleAdapter.

#include "vessa/type_adapter.h"
#include "collaborateur.h"

class CollaborateurAdapter : public vessa::TypeAdapter<Collaborateur> {
 public:
  static constexpr int kTypeId = 3;
  static constexpr int kFieldCount = 3;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<Collaborateur> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const Collaborateur& value) const override;
};
