#pragma once
// BinaryWriter over a growing byte buffer. The buffer starts at 4096 bytes;
// when an operation needs n more bytes than remain, it is replaced by one of
// the smallest power of two not below 2 × (bytes used + n).
//
// Keys and values that the format cannot store faithfully are refused with a
// VessaError, and a failed write(), writeKey() or writeFrame() leaves the
// buffer as it was before the call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "binary_writer.h"
#include "frame.h"

namespace vessa {

class TypeRegistry;

class BinaryWriterImpl : public BinaryWriter {
 public:
  explicit BinaryWriterImpl(const TypeRegistry& registry,
                            size_t initialCapacity = 4096);

  void writeByte(uint8_t b) override;
  void writeInt(int64_t n) override;
  void writeDouble(double x) override;
  void writeBool(bool b) override;
  void writeString(std::string_view utf8, bool writeByteCount = true) override;
  void writeByteList(const std::vector<uint8_t>& bytes, bool writeLength = true) override;
  void writeIntList(const std::vector<int64_t>& list, bool writeLength = true) override;
  void writeDoubleList(const std::vector<double>& list, bool writeLength = true) override;
  void writeBoolList(const std::vector<bool>& list, bool writeLength = true) override;
  void writeStringList(const std::vector<std::string>& list, bool writeLength = true) override;
  void writeList(const ValueList& list, bool writeLength = true) override;
  void writeMap(const ValueMap& map, bool writeLength = true) override;
  void writeVessaList(VessaList& list) override;

  void write(const Value& value) override;

  void writeKey(const Key& key) override;
  uint32_t writeFrame(const Frame& frame) override;

  std::vector<uint8_t> toBytes() const override;

  // A batch encoded in one buffer, with the length of each frame.
  struct Encoded {
    std::shared_ptr<BinaryWriterImpl> writer;
    std::vector<uint32_t> lengths;
  };
  // Encodes the frames in order; throws what writing any of them throws.
  // A box encodes its batch this way before its key index changes, so that
  // a value the format cannot store is refused with nothing changed, and the
  // bytes are the ones appended later.
  static Encoded encodeFrames(const TypeRegistry& registry, const std::vector<FramePtr>& frames);
  // encodeFrames() without keeping the bytes.
  static void checkWritable(const TypeRegistry& registry, const std::vector<FramePtr>& frames);

  // The bytes written so far, without copying; valid until the next write.
  const uint8_t* data() const { return buffer_.get(); }
  size_t size() const { return used_; }
  size_t capacity() const { return capacity_; }

 private:
  void reserveMore(size_t n);
  // Makes room for n bytes and returns where they go; growing is the rare,
  // out-of-line part.
  uint8_t* take(size_t n) {
    if (capacity_ - used_ < n) reserveMore(n);
    uint8_t* p = buffer_.get() + used_;
    used_ += n;
    return p;
  }
  void writeUint32(uint32_t v);
  void writeCount(size_t n);
  void writeTyped(const Value& value);

  const TypeRegistry& registry_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t capacity_ = 0;
  size_t used_ = 0;
  int depth_ = 0;
};

}  // namespace vessa
