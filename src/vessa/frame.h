#pragma once
// One stored entry of a box: a key with its value, or a deletion of the key.
// Frames are shared (FramePtr) between the key index and the file backend, so
// that the backend can record where a frame landed in the file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "key.h"
#include "value.h"

namespace vessa {

class Frame {
 public:
  Frame(Key key, Value value, std::optional<uint32_t> length = std::nullopt, int64_t offset = -1)
      : key(std::move(key)), value(std::move(value)), length(length), offset(offset) {}

  static Frame deletion(Key key, std::optional<uint32_t> length = std::nullopt,
                        int64_t offset = -1) {
    Frame f(std::move(key), Value(), length, offset);
    f.deleted = true;
    return f;
  }

  Key key;
  Value value;  // null in a deletion frame
  bool deleted = false;
  std::optional<uint32_t> length;  // L, once written or read
  int64_t offset = -1;             // first byte in the box file; -1 until written

  // Key, value, length and deleted flag; the offset does not count.
  bool operator==(const Frame& o) const {
    return deleted == o.deleted && key == o.key && length == o.length && value == o.value;
  }

  // "Frame(key: k, value: v, length: L, offset: o)" or
  // "Frame.deleted(key: k, length: L)"; an unset length reads "null".
  std::string toString() const;
};

using FramePtr = std::shared_ptr<Frame>;

}  // namespace vessa
