/*
 * Keeps a role as its position in one byte and reads it back through roleFromPosition.
 */
#include "role_adapter.h"

std::shared_ptr<RoleValue> RoleAdapter::read(vessa::BinaryReader& reader) const {
  return std::make_shared<RoleValue>(roleFromPosition(reader.readByte()));
}

void RoleAdapter::write(vessa::BinaryWriter& writer, const RoleValue& value) const {
  writer.writeByte(static_cast<uint8_t>(value.value));
}
