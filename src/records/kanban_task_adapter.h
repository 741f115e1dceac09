#pragma once
// Codec of KanbanTask: six fields; a missing colour reads as Material blue.

#include "vessa/type_adapter.h"
#include "kanban_task.h"

class KanbanTaskAdapter : public vessa::TypeAdapter<KanbanTask> {
 public:
  static constexpr int kTypeId = 7;
  static constexpr int kFieldCount = 6;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<KanbanTask> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const KanbanTask& value) const override;
};
