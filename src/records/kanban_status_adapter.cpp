/*
 * Keeps a kanban status as a single byte and hands the byte read back to kanbanStatusFromPosition
 * to recover the value.
 */
#include "kanban_status_adapter.h"

std::shared_ptr<KanbanStatusValue> KanbanStatusAdapter::read(vessa::BinaryReader& reader) const {
  return std::make_shared<KanbanStatusValue>(kanbanStatusFromPosition(reader.readByte()));
}

void KanbanStatusAdapter::write(vessa::BinaryWriter& writer,
                                const KanbanStatusValue& value) const {
  writer.writeByte(static_cast<uint8_t>(value.value));
}
