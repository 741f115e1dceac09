#pragma once
// Decoder of the box value format, reading from a read position up to a limit.
// BinaryReaderImpl is the implementation; record codecs use only readByte and
// read. Short input raises RangeError("Not enough bytes available.").

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "key.h"
#include "value.h"

namespace vessa {

class Frame;

class BinaryReader {
 public:
  virtual ~BinaryReader() = default;

  virtual size_t availableBytes() const = 0;  // before the limit
  virtual size_t usedBytes() const = 0;       // read position

  virtual uint8_t readByte() = 0;
  virtual int64_t readInt() = 0;  // a double truncated toward zero
  virtual double readDouble() = 0;
  virtual bool readBool() = 0;
  // Without a byte count, the 4-byte length comes first.
  virtual std::string readString(std::optional<uint32_t> byteCount = std::nullopt) = 0;
  virtual std::vector<uint8_t> readByteList(std::optional<uint32_t> length = std::nullopt) = 0;
  virtual std::vector<int64_t> readIntList(std::optional<uint32_t> length = std::nullopt) = 0;
  virtual std::vector<double> readDoubleList(std::optional<uint32_t> length = std::nullopt) = 0;
  virtual std::vector<bool> readBoolList(std::optional<uint32_t> length = std::nullopt) = 0;
  virtual std::vector<std::string> readStringList(std::optional<uint32_t> length = std::nullopt) = 0;
  virtual ValueList readList(std::optional<uint32_t> length = std::nullopt) = 0;
  virtual ValueMap readMap(std::optional<uint32_t> length = std::nullopt) = 0;
  virtual std::shared_ptr<VessaList> readVessaList() = 0;

  // Type id and payload; ids 16..18 and 32..255 go to the registered codec.
  virtual Value read() = 0;
  // When a string value comes next: reads it as read() would and gives its
  // UTF-8 in place (valid while the reader's bytes are), without making a
  // string. Otherwise reads nothing and returns false; read() then reads
  // the value, or raises what reading it raises.
  virtual bool readStringValue(std::string_view& utf8) = 0;

  virtual Key readKey() = 0;
  // The next frame, or nothing when it is cut short or its checksum is wrong.
  virtual std::optional<Frame> readFrame() = 0;
};

}  // namespace vessa
