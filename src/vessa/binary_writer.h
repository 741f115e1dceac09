#pragma once
// Encoder of the box value format (little-endian, numbers as doubles).
// BinaryWriterImpl is the implementation; record codecs use only writeByte and
// write.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "key.h"
#include "value.h"

namespace vessa {

class Frame;
class VessaList;

class BinaryWriter {
 public:
  virtual ~BinaryWriter() = default;

  virtual void writeByte(uint8_t b) = 0;
  virtual void writeInt(int64_t n) = 0;  // as an 8-byte double
  virtual void writeDouble(double x) = 0;
  virtual void writeBool(bool b) = 0;
  virtual void writeString(std::string_view utf8, bool writeByteCount = true) = 0;
  virtual void writeByteList(const std::vector<uint8_t>& bytes, bool writeLength = true) = 0;
  virtual void writeIntList(const std::vector<int64_t>& list, bool writeLength = true) = 0;
  virtual void writeDoubleList(const std::vector<double>& list, bool writeLength = true) = 0;
  virtual void writeBoolList(const std::vector<bool>& list, bool writeLength = true) = 0;
  virtual void writeStringList(const std::vector<std::string>& list, bool writeLength = true) = 0;
  virtual void writeList(const ValueList& list, bool writeLength = true) = 0;
  virtual void writeMap(const ValueMap& map, bool writeLength = true) = 0;
  // Resolves the list first (keysForWrite), hence not const.
  virtual void writeVessaList(VessaList& list) = 0;

  // Type id (chosen by the type-id rules) followed by the payload.
  virtual void write(const Value& value) = 0;

  virtual void writeKey(const Key& key) = 0;
  // Appends the whole frame (length, key, value, CRC-32); returns its length L.
  virtual uint32_t writeFrame(const Frame& frame) = 0;

  virtual std::vector<uint8_t> toBytes() const = 0;

  // A failed write leaves the writer as it was before that call: nothing of a
  // refused key or value stays in the buffer.
};

}  // namespace vessa
