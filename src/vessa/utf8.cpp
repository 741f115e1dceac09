/*
 * Checks and converts UTF-8 text, with one decoder, sequenceLength, deciding what is well-formed
 * for both the validity scan and decodeAt. The scan and toLatin1 walk the text by the lengths it
 * yields and give up at the first malformed sequence. fromLatin1 has no failure case, since every
 * byte value is itself a code point.
 */
#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace vessa::utf8 {
namespace {

// Length and validity of the sequence at data[i]; 0 when malformed.
size_t sequenceLength(const uint8_t* d, size_t size, size_t i, char32_t* out) {
  const uint8_t b0 = d[i];
  if (b0 < 0x80) {
    *out = b0;
    return 1;
  }
  size_t len;
  char32_t cp;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Keeps the loop below inside the buffer; the subtraction cannot wrap because callers pass i <
  // size.
  if (size - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    const uint8_t b = d[i + k];
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // min catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *out = cp;
  return len;
}

}  // namespace

std::optional<size_t> firstInvalidByte(const uint8_t* data, size_t size) {
  size_t i = 0;
  while (i < size) {
    // ASCII runs are the common case: eight bytes at a time.
    while (size - i >= 8) {
      uint64_t word;
      std::memcpy(&word, data + i, 8);
      // Tests the top bit of all eight bytes at once, so byte order does not matter.
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    // The word loop can end exactly at size, where data[i] would be out of bounds.
    if (i == size) break;
    if (data[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const size_t n = sequenceLength(data, size, i, &cp);
    if (n == 0) return i;
    i += n;
  }
  return std::nullopt;
}

std::optional<char32_t> decodeAt(std::string_view s, size_t pos, size_t* length) {
  if (pos >= s.size()) return std::nullopt;
  char32_t cp;
  const size_t n =
      sequenceLength(reinterpret_cast<const uint8_t*>(s.data()), s.size(), pos, &cp);
  if (n == 0) return std::nullopt;
  if (length) *length = n;
  return cp;
}

std::optional<std::string> toLatin1(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t n = 0;
    const auto cp = decodeAt(s, i, &n);
    if (!cp || *cp > 0xFF) return std::nullopt;
    out.push_back(static_cast<char>(static_cast<uint8_t>(*cp)));
    i += n;
  }
  return out;
}

std::string fromLatin1(const uint8_t* data, size_t size) {
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      // Two bytes suffice up to 0xFF: E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

}  // namespace vessa::utf8
