#include "crc32.h"

#include <array>
#include <cassert>

namespace vessa {
namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

// tables[0] is the classic byte table; tables[k][b] is the CRC of byte b
// followed by k zero bytes, which lets slice-by-8 fold eight bytes per step.
constexpr std::array<std::array<uint32_t, 256>, 8> makeTables() {
  std::array<std::array<uint32_t, 256>, 8> t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t c = b;
    for (int i = 0; i < 8; ++i) c = (c & 1u) ? (c >> 1) ^ kPolynomial : (c >> 1);
    t[0][b] = c;
  }
  for (uint32_t b = 0; b < 256; ++b) {
    for (int k = 1; k < 8; ++k) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFu];
  }
  return t;
}

constexpr auto kTables = makeTables();

}  // namespace

uint32_t Crc32::updateTableDriven(uint32_t crc, const uint8_t* data, size_t length) {
  uint32_t c = ~crc;
  for (size_t i = 0; i < length; ++i) c = kTables[0][(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return ~c;
}

uint32_t Crc32::updateSliceBy8(uint32_t crc, const uint8_t* data, size_t length) {
  uint32_t c = ~crc;
  while (length >= 8) {
    // Assembled byte by byte: independent of alignment and host byte order.
    const uint32_t lo = c ^ (static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                             (static_cast<uint32_t>(data[2]) << 16) |
                             (static_cast<uint32_t>(data[3]) << 24));
    c = kTables[7][lo & 0xFFu] ^ kTables[6][(lo >> 8) & 0xFFu] ^ kTables[5][(lo >> 16) & 0xFFu] ^
        kTables[4][lo >> 24] ^ kTables[3][data[4]] ^ kTables[2][data[5]] ^ kTables[1][data[6]] ^
        kTables[0][data[7]];
    data += 8;
    length -= 8;
  }
  while (length--) c = kTables[0][(c ^ *data++) & 0xFFu] ^ (c >> 8);
  return ~c;
}

uint32_t Crc32::update(uint32_t crc, const uint8_t* data, size_t length) {
  return updateSliceBy8(crc, data, length);
}

uint32_t Crc32::compute(const uint8_t* data, size_t length) { return update(0, data, length); }

uint32_t Crc32::compute(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
  assert(offset <= bytes.size() && length <= bytes.size() - offset);
  return update(0, bytes.data() + offset, length);
}

}  // namespace vessa
