#pragma once
// CRC-32 of IEEE 802.3 as zlib computes it: reflected polynomial 0xEDB88320,
// initial value all ones, result complemented. No seed is mixed in.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vessa {

class Crc32 {
 public:
  // Checksum of bytes[offset, offset + length). The range must lie inside the
  // vector (asserted).
  static uint32_t compute(const std::vector<uint8_t>& bytes, size_t offset, size_t length);
  static uint32_t compute(const uint8_t* data, size_t length);

  // Continues a checksum: update(update(0, a), b) == compute(a ++ b).
  static uint32_t update(uint32_t crc, const uint8_t* data, size_t length);

  // The two implementations, kept side by side for the benchmark and the
  // tests; compute() uses slice-by-8.
  static uint32_t updateTableDriven(uint32_t crc, const uint8_t* data, size_t length);
  static uint32_t updateSliceBy8(uint32_t crc, const uint8_t* data, size_t length);
};

}  // namespace vessa
