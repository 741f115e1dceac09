#pragma once
// BinaryReader over a byte range, from a read position up to a limit. The
// limit is the end of the bytes, except while a frame body is read.
//
// Every read checks the bytes left before the limit first, so the reader
// never reads out of bounds whatever the input; counts are checked against
// the bytes left before anything is allocated for them.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "binary_reader.h"
#include "format.h"

namespace vessa {

class TypeRegistry;

class BinaryReaderImpl : public BinaryReader {
 public:
  // Reads the caller's bytes, which must outlive the reader.
  BinaryReaderImpl(const uint8_t* data, size_t size, const TypeRegistry& registry);
  // Reads its own copy.
  BinaryReaderImpl(std::vector<uint8_t> bytes, const TypeRegistry& registry);

  BinaryReaderImpl(const BinaryReaderImpl&) = delete;
  BinaryReaderImpl& operator=(const BinaryReaderImpl&) = delete;

  size_t availableBytes() const override { return limit_ - pos_; }
  size_t usedBytes() const override { return pos_; }

  uint8_t readByte() override {
    require(1);
    return data_[pos_++];
  }
  int64_t readInt() override;
  double readDouble() override {
    require(8);
    const uint64_t bits = format::getUint64(data_ + pos_);
    pos_ += 8;
    return std::bit_cast<double>(bits);
  }
  bool readBool() override;
  std::string readString(std::optional<uint32_t> byteCount = std::nullopt) override;
  std::vector<uint8_t> readByteList(std::optional<uint32_t> length = std::nullopt) override;
  std::vector<int64_t> readIntList(std::optional<uint32_t> length = std::nullopt) override;
  std::vector<double> readDoubleList(std::optional<uint32_t> length = std::nullopt) override;
  std::vector<bool> readBoolList(std::optional<uint32_t> length = std::nullopt) override;
  std::vector<std::string> readStringList(std::optional<uint32_t> length = std::nullopt) override;
  ValueList readList(std::optional<uint32_t> length = std::nullopt) override;
  ValueMap readMap(std::optional<uint32_t> length = std::nullopt) override;
  std::shared_ptr<VessaList> readVessaList() override;

  Value read() override;
  bool readStringValue(std::string_view& utf8) override;

  Key readKey() override;
  std::optional<Frame> readFrame() override;

  void skip(size_t n);

 private:
  // RangeError unless n bytes remain before the limit.
  void require(size_t n) const {
    if (limit_ - pos_ < n) throwShort();
  }
  [[noreturn]] static void throwShort();
  uint32_t readUint32() {
    require(4);
    const uint32_t v = format::getUint32(data_ + pos_);
    pos_ += 4;
    return v;
  }
  uint32_t countOr(std::optional<uint32_t> given);
  std::string readUtf8(size_t n) { return std::string(readUtf8View(n)); }
  std::string_view readUtf8View(size_t n);

  std::vector<uint8_t> owned_;
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t limit_;
  const TypeRegistry& registry_;
  int depth_ = 0;
};

}  // namespace vessa
