#include "key.h"

#include <algorithm>
#include <cstring>

#include "errors.h"
#include "format.h"
#include "utf8.h"

namespace vessa {
namespace {

// UTF-8 byte order is code point order; UTF-16 code unit order differs only
// where a character above U+FFFF (a surrogate pair, units D800..DBFF first)
// meets one of U+E000..U+FFFF. So compare bytes up to the first difference
// and settle that one character pair by its first UTF-16 unit.
int compareUtf16(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < common && a[i] == b[i]) ++i;
  if (i == common) {
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }
  // Back up to the start of the character that holds the first difference.
  size_t start = i;
  while (start > 0 && (static_cast<uint8_t>(a[start]) & 0xC0) == 0x80) --start;

  const auto ca = utf8::decodeAt(a, start, nullptr);
  const auto cb = utf8::decodeAt(b, start, nullptr);
  const auto byteOrder = [&] {
    return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[i]) ? -1 : 1;
  };
  if (!ca || !cb) return byteOrder();  // malformed text: a stable total order is enough
  auto firstUnit = [](char32_t cp) -> char32_t {
    return cp >= 0x10000 ? 0xD800 + ((cp - 0x10000) >> 10) : cp;
  };
  const bool bothAstral = *ca >= 0x10000 && *cb >= 0x10000;
  const char32_t ua = bothAstral ? *ca : firstUnit(*ca);
  const char32_t ub = bothAstral ? *cb : firstUnit(*cb);
  if (ua != ub) return ua < ub ? -1 : 1;
  return byteOrder();
}

}  // namespace

int defaultKeyComparator(const Key& a, const Key& b) {
  if (a.isInt()) {
    if (!b.isInt()) return -1;
    const int64_t x = a.asInt();
    const int64_t y = b.asInt();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (b.isInt()) return 1;
  return compareUtf16(a.asString(), b.asString());
}

void validateKey(const Key& key) {
  if (key.isInt()) {
    const int64_t n = key.asInt();
    if (n < 0 || n > format::kMaxIntKey) {
      throw VessaError("Integer keys must be between 0 and 4294967295, got " +
                       std::to_string(n) + ".");
    }
    return;
  }
  const std::string& s = key.asString();
  if (s.size() > format::kMaxStringKeyBytes) {
    throw VessaError("String keys must be at most 255 bytes of UTF-8, got " +
                     std::to_string(s.size()) + " bytes.");
  }
  if (!utf8::isValid(s)) throw VessaError("String keys must be valid UTF-8.");
}

}  // namespace vessa
