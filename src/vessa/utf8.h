#pragma once
// Strict UTF-8 checks and the conversions the box format needs. Strict means:
// no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequences. Malformed bytes are reported, never replaced.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vessa::utf8 {

// Offset of the first byte that does not start a well-formed sequence, or
// nothing when all of the text is well-formed.
std::optional<size_t> firstInvalidByte(const uint8_t* data, size_t size);
inline std::optional<size_t> firstInvalidByte(std::string_view s) {
  return firstInvalidByte(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
inline bool isValid(std::string_view s) { return !firstInvalidByte(s).has_value(); }

// Decodes the code point that starts at s[pos]; nothing when the sequence
// there is malformed. On success *length receives its byte count.
std::optional<char32_t> decodeAt(std::string_view s, size_t pos, size_t* length);

// Text whose every character is U+0000..U+00FF as one byte per character;
// nothing when the text is malformed or has a character above U+00FF.
std::optional<std::string> toLatin1(std::string_view s);
// One byte per character back to UTF-8.
std::string fromLatin1(const uint8_t* data, size_t size);

}  // namespace vessa::utf8
