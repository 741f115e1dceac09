#pragma once
// Byte ranges of frames in a box file, and where a compaction moved them.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vessa {

// One live frame to keep during compaction: where it is and how long.
struct FrameRange {
  uint64_t offset = 0;
  uint32_t length = 0;
};

// Where the frames kept by a compaction went: they are laid out one after
// the other in the order of their old offsets.
class OffsetMap {
 public:
  OffsetMap() = default;
  // kept: ascending offsets, no two at one offset.
  explicit OffsetMap(const std::vector<FrameRange>& kept) {
    old_.reserve(kept.size());
    new_.reserve(kept.size());
    uint64_t at = 0;
    for (const FrameRange& r : kept) {
      old_.push_back(r.offset);
      new_.push_back(at);
      at += r.length;
    }
  }
  // The new offset of the frame that was at `old`, or -1 when none was kept
  // there. Asked in ascending order (the key order of a box mostly written
  // in key order), each answer is the next one along, without a search.
  int64_t newOffset(int64_t old) const {
    if (old < 0) return -1;
    const auto wanted = static_cast<uint64_t>(old);
    size_t at = next_;
    if (at >= old_.size() || old_[at] != wanted) {
      const auto it = std::lower_bound(old_.begin(), old_.end(), wanted);
      if (it == old_.end() || *it != wanted) return -1;
      at = static_cast<size_t>(it - old_.begin());
    }
    next_ = at + 1;
    return static_cast<int64_t>(new_[at]);
  }

 private:
  mutable size_t next_ = 0;
  std::vector<uint64_t> old_;
  std::vector<uint64_t> new_;
};

}  // namespace vessa
