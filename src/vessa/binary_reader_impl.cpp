/*
 * Decodes stored values from a byte range by moving one read position forward up to a limit.
 * read() takes a type id and hands over to the matching payload reader; lists and maps call read()
 * again for their elements, and other ids go to a registered codec that reads on from this same
 * reader. readFrame() sits on top: it checks length and checksum first, narrows the limit to the
 * frame's body, then reads the key and the value. The list readers check a count against the bytes
 * left before reserving memory, so a corrupt count cannot cause a huge allocation.
 */
#include "binary_reader_impl.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

// Counts one level of nested read() for as long as it lives, on normal return and on exceptions
// alike.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) {
    if (++depth_ > format::kMaxNestingDepth) {
      // No destructor runs when a constructor throws, so the level is taken back here; otherwise
      // the reader would stay one level too deep for later reads.
      --depth_;
      throw VessaError("Cannot read values nested deeper than " +
                       std::to_string(format::kMaxNestingDepth) +
                       " levels. Frame might be corrupted.");
    }
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

// The bytes are borrowed, not copied: they must outlive the reader.
BinaryReaderImpl::BinaryReaderImpl(const uint8_t* data, size_t size, const TypeRegistry& registry)
    : data_(data), size_(size), limit_(size), registry_(registry) {}

// data_ and the sizes are taken from owned_ because bytes has been moved from; this needs owned_
// declared before them in the class.
BinaryReaderImpl::BinaryReaderImpl(std::vector<uint8_t> bytes, const TypeRegistry& registry)
    : owned_(std::move(bytes)),
      data_(owned_.data()),
      size_(owned_.size()),
      limit_(owned_.size()),
      registry_(registry) {}

void BinaryReaderImpl::throwShort() { throw RangeError("Not enough bytes available."); }

void BinaryReaderImpl::skip(size_t n) {
  require(n);
  pos_ += n;
}

// A count given by the caller means that none is stored, so nothing is consumed for it.
uint32_t BinaryReaderImpl::countOr(std::optional<uint32_t> given) {
  return given ? *given : readUint32();
}

int64_t BinaryReaderImpl::readInt() {
  const double d = readDouble();
  if (!std::isfinite(d)) throw FormatError("Stored integer is not a finite number.");
  // Truncation toward zero; beyond the range of int64 the nearest end.
  constexpr double kTwo63 = 9223372036854775808.0;
  // 2^63 is exact as a double but one above the largest int64, hence >=: casting a value out of
  // range would be undefined.
  if (d >= kTwo63) return std::numeric_limits<int64_t>::max();
  if (d <= -kTwo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

bool BinaryReaderImpl::readBool() { return readByte() != 0; }

// The view points into the reader's bytes. The position moves only once the text has proved valid.
std::string_view BinaryReaderImpl::readUtf8View(size_t n) {
  require(n);
  const uint8_t* p = data_ + pos_;
  if (const auto bad = utf8::firstInvalidByte(p, n)) {
    throw FormatError("Invalid UTF-8 byte (at offset " + std::to_string(*bad) + ").");
  }
  pos_ += n;
  return std::string_view(reinterpret_cast<const char*>(p), n);
}

std::string BinaryReaderImpl::readString(std::optional<uint32_t> byteCount) {
  return readUtf8(countOr(byteCount));
}

std::vector<uint8_t> BinaryReaderImpl::readByteList(std::optional<uint32_t> length) {
  const uint32_t n = countOr(length);
  require(n);
  std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
  pos_ += n;
  return out;
}

std::vector<int64_t> BinaryReaderImpl::readIntList(std::optional<uint32_t> length) {
  const uint32_t n = countOr(length);
  // Widened before multiplying: in 32 bits a count of 2^29 times 8 would wrap to 0 and pass the
  // check.
  require(size_t{n} * 8);
  std::vector<int64_t> out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.push_back(readInt());
  return out;
}

std::vector<double> BinaryReaderImpl::readDoubleList(std::optional<uint32_t> length) {
  const uint32_t n = countOr(length);
  require(size_t{n} * 8);
  std::vector<double> out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.push_back(readDouble());
  return out;
}

std::vector<bool> BinaryReaderImpl::readBoolList(std::optional<uint32_t> length) {
  const uint32_t n = countOr(length);
  require(n);
  std::vector<bool> out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.push_back(data_[pos_ + i] != 0);
  pos_ += n;
  return out;
}

std::vector<std::string> BinaryReaderImpl::readStringList(std::optional<uint32_t> length) {
  const uint32_t n = countOr(length);
  // Each element holds at least its 4-byte length.
  require(size_t{n} * 4);
  std::vector<std::string> out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.push_back(readString());
  return out;
}

ValueList BinaryReaderImpl::readList(std::optional<uint32_t> length) {
  const uint32_t n = countOr(length);
  require(n);  // each element holds at least its type id
  ValueList out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.push_back(read());
  return out;
}

ValueMap BinaryReaderImpl::readMap(std::optional<uint32_t> length) {
  const uint32_t n = countOr(length);
  require(size_t{n} * 2);  // a typed key and a typed value
  ValueMap out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    // Two statements fix the order, key before value; as arguments of one call they could be
    // evaluated in either order. Duplicate keys are not looked for here.
    Value k = read();
    Value v = read();
    out.emplace_back(std::move(k), std::move(v));
  }
  return out;
}

std::shared_ptr<VessaList> BinaryReaderImpl::readVessaList() {
  const uint32_t n = readUint32();
  const uint8_t nameLength = readByte();
  require(nameLength);
  std::string name = utf8::fromLatin1(data_ + pos_, nameLength);
  pos_ += nameLength;
  // The count is stored before the name, so it can be checked against the bytes left only once the
  // name is passed. An empty string key is the 2-byte case: its kind and a zero length.
  require(size_t{n} * 2);  // the shortest key is 2 bytes
  std::vector<Key> keys;
  keys.reserve(n);
  for (uint32_t i = 0; i < n; ++i) keys.push_back(readKey());
  return registry_.makeStoredLinkList(std::move(name), std::move(keys));
}

Value BinaryReaderImpl::read() {
  DepthGuard guard(depth_);
  const uint8_t typeId = readByte();
  switch (typeId) {
    case format::kTypeNull:
      return Value();
    case format::kTypeInt:
      return Value(readInt());
    case format::kTypeDouble:
      return Value(readDouble());
    case format::kTypeBool:
      return Value(readBool());
    case format::kTypeString:
      return Value(readString());
    case format::kTypeByteList:
      return Value(readByteList());
    case format::kTypeIntList:
      return Value(readIntList());
    case format::kTypeDoubleList:
      return Value(readDoubleList());
    case format::kTypeBoolList:
      return Value(readBoolList());
    case format::kTypeStringList:
      return Value(readStringList());
    case format::kTypeList:
      return Value(readList());
    case format::kTypeMap:
      return Value(readMap());
    case format::kTypeLinkList:
      return Value(readVessaList());
    default:
      break;
  }
  const ResolvedAdapter* entry = registry_.findAdapterForTypeId(typeId);
  if (!entry) {
    throw VessaError("Cannot read, unknown typeId: " + std::to_string(typeId) +
                     ". Did you forget to register an adapter?");
  }
  // The guard is still held here, so values a codec reads through read() count towards the same
  // depth limit.
  return entry->adapter->readValue(*this);
}

bool BinaryReaderImpl::readStringValue(std::string_view& utf8) {
  // Anything read() would refuse before the type id (too deep, no byte
  // left) is left to read() itself.
  if (depth_ + 1 > format::kMaxNestingDepth || pos_ >= limit_ ||
      data_[pos_] != format::kTypeString) {
    return false;
  }
  // From here on the call is committed: a short length or invalid UTF-8 throws instead of
  // returning false.
  ++pos_;
  utf8 = readUtf8View(readUint32());
  return true;
}

// Integer keys are unsigned 32-bit, 0 to 4294967295; string keys have a one-byte length, so at
// most 255 bytes of UTF-8.
Key BinaryReaderImpl::readKey() {
  const uint8_t kind = readByte();
  if (kind == format::kKeyKindInt) return Key(int64_t{readUint32()});
  if (kind == format::kKeyKindString) {
    const uint8_t n = readByte();
    return Key(readUtf8(n));
  }
  throw VessaError("Unsupported key type. Frame might be corrupted.");
}

std::optional<Frame> BinaryReaderImpl::readFrame() {
  const size_t start = pos_;
  const size_t available = limit_ - pos_;
  if (available < format::kLengthFieldSize) return std::nullopt;
  const uint32_t length = format::getUint32(data_ + start);
  // The length counts its own field and the checksum. Nothing has moved yet, so a refused frame
  // leaves the position at its start.
  if (length < format::kMinFrameLength || length > available) return std::nullopt;

  // With 4-byte length and checksum fields, a frame of length 20 at 100 has its body from 104 to
  // 116 and its checksum from 116 to 120. The checksum covers the length field too.
  const size_t bodyEnd = start + length - format::kChecksumSize;
  const uint32_t stored = format::getUint32(data_ + bodyEnd);
  if (Crc32::compute(data_ + start, length - format::kChecksumSize) != stored) return std::nullopt;

  // The body is read with the limit set to its end, so that a value cannot
  // run into the checksum or the next frame.
  struct LimitRestore {
    size_t& limit;
    size_t saved;
    // Runs on exceptions as well, such as an unknown type id in a frame whose checksum is right;
    // the position is not put back then.
    ~LimitRestore() { limit = saved; }
  } restore{limit_, limit_};
  pos_ = start + format::kLengthFieldSize;
  limit_ = bodyEnd;

  Key key = readKey();
  std::optional<Frame> frame;
  // A body that ends with its key is a deletion. A stored null is distinct, since it still takes a
  // type id byte.
  if (pos_ == limit_) {
    frame.emplace(Frame::deletion(std::move(key)));
  } else {
    Value value = read();
    frame.emplace(std::move(key), std::move(value));
  }
  frame->length = length;
  // Counted from the start of this reader's bytes.
  frame->offset = static_cast<int64_t>(start);
  pos_ = bodyEnd + format::kChecksumSize;  // past unused body bytes and the checksum
  return frame;
}

}  // namespace vessa
