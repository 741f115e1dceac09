/*
 * Stores a kanban task as a count byte followed by numbered fields, and rebuilds it by looking
 * those numbers up in a field table. The numbers in read and write must stay matched.
 */
#include "kanban_task_adapter.h"

#include "codec_fields.h"
#include "kanban_status_adapter.h"

using codec::FieldReader;

std::shared_ptr<KanbanTask> KanbanTaskAdapter::read(vessa::BinaryReader& reader) const {
  const codec::FieldTable table = codec::readFieldTable(reader);
  const FieldReader f(table, "KanbanTask");
  std::optional<uint32_t> color;
  // An absent colour stays nullopt, so the constructor supplies the default. A stored one keeps
  // its low 32 bits: 0x1FF2196F3 becomes 0xFF2196F3.
  if (auto stored = f.optionalInteger(5, "colorValue")) color = static_cast<uint32_t>(*stored);
  return std::make_shared<KanbanTask>(f.text(0, "id"), f.text(1, "title"),
                                      f.text(2, "description"), f.dateTime(3, "dueDate"),
                                      f.object<KanbanStatusValue>(4, "status")->value, color);
}

void KanbanTaskAdapter::write(vessa::BinaryWriter& writer, const KanbanTask& t) const {
  // Must equal the number of fields written below, 0 to 5.
  writer.writeByte(kFieldCount);
  codec::writeTextField(writer, 0, t.id);
  codec::writeTextField(writer, 1, t.title);
  codec::writeTextField(writer, 2, t.description);
  codec::writeField(writer, 3, codec::dateTimeValue(t.dueDate, "KanbanTask", "dueDate"));
  codec::writeField(writer, 4, vessa::Value(std::make_shared<KanbanStatusValue>(t.status)));
  codec::writeField(writer, 5, codec::intValue(t.colorValue));
}
