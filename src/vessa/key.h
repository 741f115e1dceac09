#pragma once
// A box key: an unsigned 32-bit integer or a UTF-8 string of at most 255 bytes.
// The in-memory integer is 64-bit so that out-of-range keys can be refused with
// a clear error before anything is written.

#include <compare>
#include <cstdint>
#include <string>
#include <variant>

namespace vessa {

class Key {
 public:
  Key() : v_(int64_t{0}) {}
  Key(int64_t i) : v_(i) {}                       // NOLINT: implicit by design
  Key(int i) : v_(int64_t{i}) {}                  // NOLINT
  Key(uint32_t i) : v_(int64_t{i}) {}             // NOLINT
  Key(std::string s) : v_(std::move(s)) {}        // NOLINT
  Key(const char* s) : v_(std::string(s)) {}      // NOLINT

  bool isInt() const { return std::holds_alternative<int64_t>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  int64_t asInt() const { return std::get<int64_t>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }

  // Text form for messages: the number, or the string as is.
  std::string toString() const { return isInt() ? std::to_string(asInt()) : asString(); }

  bool operator==(const Key& o) const { return v_ == o.v_; }

 private:
  std::variant<int64_t, std::string> v_;
};

// Integers before strings; integers by value; strings by their UTF-16 code
// units (not by UTF-8 bytes or code points). Returns <0, 0 or >0.
int defaultKeyComparator(const Key& a, const Key& b);

// Throws VessaError, before anything is written, for a key that the format
// cannot store faithfully: an integer outside 0..4294967295, or a string that
// is not well-formed UTF-8 or longer than 255 bytes.
void validateKey(const Key& key);

struct KeyLess {
  bool operator()(const Key& a, const Key& b) const { return defaultKeyComparator(a, b) < 0; }
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    return k.isInt() ? std::hash<int64_t>{}(k.asInt()) : std::hash<std::string>{}(k.asString());
  }
};

}  // namespace vessa

template <>
struct std::hash<vessa::Key> {
  size_t operator()(const vessa::Key& k) const { return vessa::KeyHash{}(k); }
};
