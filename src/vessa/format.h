#pragma once
// Constants of the box file format. Every number in a box file is
// little-endian; the layout of a frame is
//
//   [length L: u32][key][typed value, absent for a deletion][CRC-32 of the first L-4 bytes: u32]
//
// docs/box-format.md describes the format in prose.

#include <cstddef>
#include <cstdint>

namespace vessa::format {

// Frame layout.
constexpr uint32_t kLengthFieldSize = 4;
constexpr uint32_t kChecksumSize = 4;
// A shorter length field cannot belong to a frame: the scan stops there.
constexpr uint32_t kMinFrameLength = kLengthFieldSize + kChecksumSize;

// Key kinds: the first byte of an encoded key.
constexpr uint8_t kKeyKindInt = 0;
constexpr uint8_t kKeyKindString = 1;

// What a key can hold faithfully.
constexpr int64_t kMaxIntKey = 4294967295LL;
constexpr size_t kMaxStringKeyBytes = 255;

// Type ids of the value encoding.
enum TypeId : uint8_t {
  kTypeNull = 0,
  kTypeInt = 1,
  kTypeDouble = 2,
  kTypeBool = 3,
  kTypeString = 4,
  kTypeByteList = 5,
  kTypeIntList = 6,
  kTypeDoubleList = 7,
  kTypeBoolList = 8,
  kTypeStringList = 9,
  kTypeList = 10,
  kTypeMap = 11,
  kTypeLinkList = 12,
  // 13..15 reserved
  kTypeLocalDateTime = 16,      // DateTimeAdapter
  kTypeBigInt = 17,             // BigIntAdapter
  kTypeDateTimeWithZone = 18,   // DateTimeWithTimezoneAdapter
  // 19..31 reserved
  kFirstRecordTypeId = 32,      // application codec id t is stored as t + 32
};

// Application codec ids are 0..223 so that t + 32 fits in one byte.
constexpr int kMaxAppTypeId = 223;

// Lengths stored in one byte.
constexpr size_t kMaxBigIntChars = 255;
constexpr size_t kMaxLinkListBoxNameChars = 255;

// Date-times: whole milliseconds as a double. The readable range is
// ±100,000,000 days around 1970-01-01, which also keeps microseconds in int64.
constexpr double kMaxDateTimeMillis = 8.64e15;

// Nested lists, maps and records: a bound that keeps a hostile or damaged
// file from exhausting the stack. Real data nests a few levels at most.
constexpr int kMaxNestingDepth = 256;

// Writer buffer: initial size; it grows to the smallest power of two not below
// twice the bytes needed.
constexpr size_t kInitialWriterCapacity = 4096;

// Key index: skip list levels.
constexpr int kSkipListMaxLevels = 12;

// Little-endian helpers over raw bytes.
inline void putUint32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t getUint32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void putUint64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint64_t getUint64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace vessa::format
