#pragma once
// A box key: an unsigned 32-bit integer or a UTF-8 string of at most 255 bytes.
// The in-memory integer is 64-bit so that out-of-range keys can be refused with
// a clear error before anything is written.

#include <atomic>
#include <compare>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace vessa {

class Key {
 public:
  Key() = default;                                 // the integer 0
  Key(int64_t i) : int_(i) {}                      // NOLINT: implicit by design
  Key(int i) : int_(i) {}                          // NOLINT
  Key(uint32_t i) : int_(i) {}                     // NOLINT
  Key(std::string s) : text_(new Text(std::move(s))) {}  // NOLINT
  Key(const char* s) : Key(std::string(s)) {}      // NOLINT

  // A string key shares its text with its copies (the key index, the
  // record, the events): 16 bytes a key, where a variant of an integer and
  // a string took 40.
  Key(const Key& o) noexcept : int_(o.int_), text_(o.text_) {
    if (text_) text_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  Key(Key&& o) noexcept : int_(o.int_), text_(std::exchange(o.text_, nullptr)) {}
  Key& operator=(const Key& o) noexcept {
    Key copy(o);
    swap(copy);
    return *this;
  }
  Key& operator=(Key&& o) noexcept {
    Key taken(std::move(o));
    swap(taken);
    return *this;
  }
  ~Key() {
    if (text_ && text_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete text_;
  }

  bool isInt() const { return text_ == nullptr; }
  bool isString() const { return text_ != nullptr; }
  // Each throws std::bad_variant_access for a key of the other kind.
  int64_t asInt() const {
    if (text_) throw std::bad_variant_access();
    return int_;
  }
  const std::string& asString() const {
    if (!text_) throw std::bad_variant_access();
    return text_->text;
  }

  // Text form for messages: the number, or the string as is.
  std::string toString() const { return isInt() ? std::to_string(int_) : text_->text; }

  bool operator==(const Key& o) const {
    if (!text_ || !o.text_) return !text_ && !o.text_ && int_ == o.int_;
    return text_ == o.text_ || text_->text == o.text_->text;
  }

 private:
  struct Text {
    explicit Text(std::string t) : text(std::move(t)) {}
    std::atomic<uint32_t> refs{1};
    const std::string text;
  };
  void swap(Key& o) noexcept {
    std::swap(int_, o.int_);
    std::swap(text_, o.text_);
  }

  int64_t int_ = 0;       // the integer; unused for a string key
  Text* text_ = nullptr;  // the string, shared by the copies; null for an integer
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

static_assert(sizeof(Key) == 16, "a key is an integer and a pointer");

}  // namespace vessa

template <>
struct std::hash<vessa::Key> {
  size_t operator()(const vessa::Key& k) const { return vessa::KeyHash{}(k); }
};
