/*
 * Encodes values, keys and whole frames by appending them to one growing byte buffer. Output goes
 * to the position used_, which take() advances after growing the buffer if needed. write() puts
 * out a type id and then a payload; lists and maps call it again for their elements, and adapters
 * get the same writer, so nested values share the buffer and the nesting count. Composite writes
 * such as write() and writeFrame() remember used_ and set it back on failure, which drops the
 * partial bytes. encodeFrames() lays a batch of frames end to end in one writer.
 */
#include "binary_writer_impl.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>

#include "crc32.h"
#include "errors.h"
#include "format.h"
#include "frame.h"
#include "type_registry.h"
#include "utf8.h"
#include "vessa_list.h"

namespace vessa {
namespace {

// Counts and frame lengths are stored in four bytes, so this is the largest that fits.
constexpr size_t kMaxCount = std::numeric_limits<uint32_t>::max();

void checkUtf8(std::string_view s) {
  if (!utf8::isValid(s)) throw VessaError("Cannot write text that is not valid UTF-8.");
}

// Counts nesting of lists, maps and records; refuses what a reader would refuse.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) {
    // A constructor that throws gets no destructor call, so the count is taken back here;
    // otherwise each refusal would leave the writer one level deeper for good.
    if (++depth_ > format::kMaxNestingDepth) {
      --depth_;
      throw VessaError("Cannot write values nested deeper than " +
                       std::to_string(format::kMaxNestingDepth) + " levels.");
    }
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

BinaryWriterImpl::BinaryWriterImpl(const TypeRegistry& registry, size_t initialCapacity)
    : registry_(registry),
      buffer_(new uint8_t[initialCapacity > 0 ? initialCapacity : 1]),
      capacity_(initialCapacity > 0 ? initialCapacity : 1) {}

// Makes room without moving used_. With 4090 of 4096 bytes used and 10 more needed, needed is 8200
// and the new capacity 16384.
void BinaryWriterImpl::reserveMore(size_t n) {
  if (capacity_ - used_ >= n) return;
  // Keeps used_ + n within a quarter of the size_t range, so that neither the doubling nor the
  // rounding up to a power of two can overflow.
  if (n > std::numeric_limits<size_t>::max() / 4 - used_) throw std::length_error("buffer too large");
  const size_t needed = 2 * (used_ + n);
  const size_t newCapacity = std::bit_ceil(needed);
  // Allocated before the old buffer is let go: if this throws, the writer is unchanged. After the
  // swap, pointers into the old buffer are dangling.
  std::unique_ptr<uint8_t[]> bigger(new uint8_t[newCapacity]);
  if (used_) std::memcpy(bigger.get(), buffer_.get(), used_);
  buffer_ = std::move(bigger);
  capacity_ = newCapacity;
}

void BinaryWriterImpl::writeUint32(uint32_t v) { format::putUint32(take(4), v); }

void BinaryWriterImpl::writeCount(size_t n) {
  if (n > kMaxCount) throw VessaError("Cannot write more than 4294967295 elements or bytes.");
  writeUint32(static_cast<uint32_t>(n));
}

void BinaryWriterImpl::writeByte(uint8_t b) { *take(1) = b; }

void BinaryWriterImpl::writeInt(int64_t n) { writeDouble(static_cast<double>(n)); }

void BinaryWriterImpl::writeDouble(double x) {
  format::putUint64(take(8), std::bit_cast<uint64_t>(x));
}

void BinaryWriterImpl::writeBool(bool b) { writeByte(b ? 1 : 0); }

// The text is checked before the count goes out. The count is in bytes, not characters: "é" is
// written as 2 followed by its two bytes.
void BinaryWriterImpl::writeString(std::string_view s, bool writeByteCount) {
  checkUtf8(s);
  if (writeByteCount) writeCount(s.size());
  if (!s.empty()) std::memcpy(take(s.size()), s.data(), s.size());
}

void BinaryWriterImpl::writeByteList(const std::vector<uint8_t>& bytes, bool writeLength) {
  if (writeLength) writeCount(bytes.size());
  if (!bytes.empty()) std::memcpy(take(bytes.size()), bytes.data(), bytes.size());
}

void BinaryWriterImpl::writeIntList(const std::vector<int64_t>& list, bool writeLength) {
  if (writeLength) writeCount(list.size());
  // One growth up front at eight bytes per element, so the loop does not reallocate.
  reserveMore(list.size() * 8);
  for (int64_t n : list) writeInt(n);
}

void BinaryWriterImpl::writeDoubleList(const std::vector<double>& list, bool writeLength) {
  if (writeLength) writeCount(list.size());
  reserveMore(list.size() * 8);
  for (double x : list) writeDouble(x);
}

void BinaryWriterImpl::writeBoolList(const std::vector<bool>& list, bool writeLength) {
  if (writeLength) writeCount(list.size());
  reserveMore(list.size());
  for (bool b : list) writeBool(b);
}

// Each string keeps its own byte count even when writeLength is false. A bad string late in the
// list also takes back the list's count and the strings before it.
void BinaryWriterImpl::writeStringList(const std::vector<std::string>& list, bool writeLength) {
  const size_t start = used_;
  try {
    if (writeLength) writeCount(list.size());
    for (const auto& s : list) writeString(s);
  } catch (...) {
    used_ = start;
    throw;
  }
}

void BinaryWriterImpl::writeList(const ValueList& list, bool writeLength) {
  const size_t start = used_;
  try {
    if (writeLength) writeCount(list.size());
    // Through write(), so each element carries its own type id and counts as one level deeper.
    for (const auto& v : list) write(v);
  } catch (...) {
    used_ = start;
    throw;
  }
}

void BinaryWriterImpl::writeMap(const ValueMap& map, bool writeLength) {
  const size_t start = used_;
  try {
    if (writeLength) writeCount(map.size());
    for (const auto& [k, v] : map) {
      write(k);
      write(v);
    }
  } catch (...) {
    used_ = start;
    throw;
  }
}

void BinaryWriterImpl::writeVessaList(VessaList& list) {
  // Everything is checked before the first byte goes out.
  const auto name = utf8::toLatin1(list.boxName());
  if (!name) {
    throw VessaError("Cannot write a link list to box \"" + list.boxName() +
                     "\": box names of link lists may only hold characters up to U+00FF.");
  }
  // Measured after conversion, at one byte per character, because the length is stored in a single
  // byte below.
  if (name->size() > format::kMaxLinkListBoxNameChars) {
    throw VessaError("Cannot write a link list to box \"" + list.boxName() +
                     "\": box names of link lists may have at most 255 characters.");
  }
  const std::vector<Key> keys = list.keysForWrite();
  for (const auto& k : keys) validateKey(k);
  // Tested here rather than left to writeCount(), so that this refusal too comes before any
  // output.
  if (keys.size() > kMaxCount) throw VessaError("Cannot write more than 4294967295 elements or bytes.");

  writeUint32(static_cast<uint32_t>(keys.size()));
  writeByte(static_cast<uint8_t>(name->size()));
  if (!name->empty()) std::memcpy(take(name->size()), name->data(), name->size());
  for (const auto& k : keys) writeKey(k);
}

void BinaryWriterImpl::write(const Value& value) {
  // Outside the try block: a refusal for depth happens before anything is written, so there is
  // nothing to take back.
  DepthGuard guard(depth_);
  const size_t start = used_;
  try {
    writeTyped(value);
  } catch (...) {
    used_ = start;
    throw;
  }
}

// Writes the type id before a payload that may still fail, and relies on write() to remove both.
void BinaryWriterImpl::writeTyped(const Value& value) {
  using K = Value::Kind;
  switch (value.kind()) {
    case K::Null:
      writeByte(format::kTypeNull);
      return;
    case K::Int:
      writeByte(format::kTypeInt);
      writeInt(value.asInt());
      return;
    case K::Double:
      writeByte(format::kTypeDouble);
      writeDouble(value.asDouble());
      return;
    case K::Bool:
      writeByte(format::kTypeBool);
      writeBool(value.asBool());
      return;
    case K::String:
      writeByte(format::kTypeString);
      writeString(value.asString());
      return;
    case K::Bytes:
      writeByte(format::kTypeByteList);
      writeByteList(value.asBytes());
      return;
    case K::IntList:
      writeByte(format::kTypeIntList);
      writeIntList(value.asIntList());
      return;
    case K::DoubleList:
      writeByte(format::kTypeDoubleList);
      writeDoubleList(value.asDoubleList());
      return;
    case K::BoolList:
      writeByte(format::kTypeBoolList);
      writeBoolList(value.asBoolList());
      return;
    case K::StringList:
      writeByte(format::kTypeStringList);
      writeStringList(value.asStringList());
      return;
    case K::List:
      writeByte(format::kTypeList);
      writeList(value.asList());
      return;
    case K::Map:
      writeByte(format::kTypeMap);
      writeMap(value.asMap());
      return;
    case K::LinkList:
      // A null pointer is stored as a plain null, so the kind of the value is not kept.
      if (!value.asLinkList()) {
        writeByte(format::kTypeNull);
        return;
      }
      writeByte(format::kTypeLinkList);
      writeVessaList(*value.asLinkList());
      return;
    case K::Object:
      if (!value.asObject()) {
        writeByte(format::kTypeNull);
        return;
      }
      [[fallthrough]];
    case K::DateTime:
    case K::LocalDateTime:
    case K::BigInt: {
      // Looked up before the id byte is written, as the id comes from the entry found. The adapter
      // then writes its payload into this same writer.
      const ResolvedAdapter* entry = registry_.findAdapterForValue(value);
      if (!entry) {
        throw VessaError("Cannot write, unknown type: " + value.typeName() +
                         ". Did you forget to register an adapter?");
      }
      writeByte(static_cast<uint8_t>(entry->storedTypeId));
      entry->adapter->writeValue(*this, value);
      return;
    }
  }
}

void BinaryWriterImpl::writeKey(const Key& key) {
  // Must come first: the casts below narrow without a check of their own. An int key takes five
  // bytes, the kind and four for the number; the string key "ab" takes four: kind, length and two
  // characters.
  validateKey(key);
  if (key.isInt()) {
    writeByte(format::kKeyKindInt);
    writeUint32(static_cast<uint32_t>(key.asInt()));
  } else {
    const std::string& s = key.asString();
    writeByte(format::kKeyKindString);
    writeByte(static_cast<uint8_t>(s.size()));
    if (!s.empty()) std::memcpy(take(s.size()), s.data(), s.size());
  }
}

uint32_t BinaryWriterImpl::writeFrame(const Frame& frame) {
  const size_t start = used_;
  try {
    // Only holds the place of the length, which is not known until key and value are written.
    take(format::kLengthFieldSize);
    writeKey(frame.key);
    if (!frame.deleted) write(frame.value);
    // Counts the length field itself and the checksum still to come. With four bytes for each,
    // deleting an int key gives 4 + 5 + 4 = 13.
    const size_t length = used_ - start + format::kChecksumSize;
    if (length > kMaxCount) throw VessaError("Cannot write a frame longer than 4294967295 bytes.");
    // The address is worked out anew from start, since writing the key or value may have moved the
    // buffer. The length has to be in place before the checksum, which covers it.
    format::putUint32(buffer_.get() + start, static_cast<uint32_t>(length));
    const uint32_t crc = Crc32::compute(buffer_.get() + start, used_ - start);
    writeUint32(crc);
    return static_cast<uint32_t>(length);
  } catch (...) {
    used_ = start;
    throw;
  }
}

BinaryWriterImpl::Encoded BinaryWriterImpl::encodeFrames(const TypeRegistry& registry,
                                                         const std::vector<FramePtr>& frames) {
  // Sized for the usual record so that a large batch does not grow the
  // buffer by doubling; untouched capacity costs no memory.
  constexpr size_t kUsualFrameSize = 256;
  Encoded out;
  // 10 frames get the minimum of 4096 bytes, 100 frames get 25600. Larger records still fit, as
  // the buffer grows on demand.
  out.writer = std::make_shared<BinaryWriterImpl>(
      registry, std::max<size_t>(4096, frames.size() * kUsualFrameSize));
  out.lengths.reserve(frames.size());
  // lengths[i] belongs to frames[i], and the sum of the lengths before it is where that frame
  // starts. If one frame is refused, the whole batch is discarded with the local writer.
  for (const auto& f : frames) out.lengths.push_back(out.writer->writeFrame(*f));
  return out;
}

void BinaryWriterImpl::checkWritable(const TypeRegistry& registry,
                                     const std::vector<FramePtr>& frames) {
  // Only the exceptions matter here; the encoded bytes are dropped at once.
  encodeFrames(registry, frames);
}

// Copies just the used part, so the result stays valid when the writer goes on.
std::vector<uint8_t> BinaryWriterImpl::toBytes() const {
  return std::vector<uint8_t>(buffer_.get(), buffer_.get() + used_);
}

}  // namespace vessa
