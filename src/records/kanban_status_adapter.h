#pragma once
// Codec of KanbanStatus: one byte, the value's position; an unknown byte reads
// as todo.

#include "kanban_status.h"
#include "vessa/type_adapter.h"

using KanbanStatusValue = vessa::EnumValue<KanbanStatus>;

class KanbanStatusAdapter : public vessa::TypeAdapter<KanbanStatusValue> {
 public:
  static constexpr int kTypeId = 8;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<KanbanStatusValue> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const KanbanStatusValue& value) const override;
};
