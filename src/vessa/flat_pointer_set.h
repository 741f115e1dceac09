#pragma once
// The key index's hash index: a flat open-addressing set of pointers, each
// slot the pointer and its 64-bit hash, kept in robin-hood order (linear
// probing in which an item travelling further from its home slot takes the
// place of one nearer to its own; deletion shifts the followers back). The
// caller hashes and compares; the set never looks at what it points to
// except through the comparison it is given.
//
// Beside the usual operations it prefetches the slot of a hash: a batch that
// walks many keys asks for the slots of the next keys before it needs them,
// so that their cache misses overlap instead of coming one after the other
// (removing 50,000 keys spent a third of its time waiting for slots).

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "large_memory.h"

namespace vessa {

template <class T>
class FlatPointerSet {
 public:
  FlatPointerSet() = default;
  FlatPointerSet(const FlatPointerSet&) = delete;
  FlatPointerSet& operator=(const FlatPointerSet&) = delete;

  size_t size() const { return size_; }
  size_t capacity() const { return mask_ ? mask_ + 1 : 0; }

  // Room for `count` items in all without growing.
  void reserve(size_t count) {
    if (count > maxItems(capacity())) rebuild(slotsFor(count));
  }

  // The item of `hash` that `matches` accepts, or null.
  template <class Matches>
  T* find(uint64_t hash, Matches&& matches) const {
    if (size_ == 0) return nullptr;
    size_t at = hash & mask_;
    for (size_t distance = 0;; ++distance, at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      // An empty slot, or one whose item is nearer its home than this hash
      // would be here, ends the search: robin-hood order puts it before.
      if (!slot.item || distanceOf(slot, at) < distance) return nullptr;
      if (slot.hash == hash && matches(slot.item)) return slot.item;
    }
  }

  // Adds an item that is not in the set.
  void insert(T* item, uint64_t hash) {
    assert(item);
    if (size_ + 1 > maxItems(capacity())) rebuild(std::max<size_t>(capacity() * 2, kMinSlots));
    place({item, hash});
    ++size_;
  }

  // Removes an item that is in the set; false when it is not.
  bool erase(const T* item, uint64_t hash) {
    if (size_ == 0) return false;
    size_t at = hash & mask_;
    for (size_t distance = 0;; ++distance, at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (!slot.item || distanceOf(slot, at) < distance) return false;
      if (slot.item == item) break;
    }
    // Followers away from their home slot move back one place each.
    for (size_t next = (at + 1) & mask_;; at = next, next = (next + 1) & mask_) {
      const Slot& follower = slots_[next];
      if (!follower.item || distanceOf(follower, next) == 0) break;
      slots_[at] = follower;
    }
    slots_[at] = Slot{};
    --size_;
    return true;
  }

  // Asks for the home slot of a hash to be brought into the cache.
  void prefetch(uint64_t hash) const {
    if (mask_) __builtin_prefetch(&slots_[hash & mask_]);
  }

  void clear() {
    slots_.reset();
    mask_ = 0;
    size_ = 0;
  }

  // Every item, in slot order.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (size_t i = 0; i < capacity(); ++i) {
      if (slots_[i].item) visit(slots_[i].item);
    }
  }

 private:
  struct Slot {
    T* item = nullptr;
    uint64_t hash = 0;
  };
  static constexpr size_t kMinSlots = 16;

  // At most 4 items in 5 slots.
  static size_t maxItems(size_t slotCount) { return slotCount / 5 * 4; }
  static size_t slotsFor(size_t items) {
    return std::bit_ceil(std::max<size_t>(kMinSlots, items + items / 4 + 1));
  }
  size_t distanceOf(const Slot& slot, size_t at) const { return (at - (slot.hash & mask_)) & mask_; }

  void place(Slot item) {
    size_t at = item.hash & mask_;
    for (size_t distance = 0;; ++distance, at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (!slot.item) {
        slot = item;
        return;
      }
      const size_t theirs = distanceOf(slot, at);
      if (theirs < distance) {
        std::swap(slot, item);
        distance = theirs;
      }
    }
  }

  // (Not "slots": Qt defines that word.)
  void rebuild(size_t slotCount) {
    assert(std::has_single_bit(slotCount) && maxItems(slotCount) >= size_);
    std::unique_ptr<Slot[], ReleaseSlots> old = std::move(slots_);
    const size_t oldCapacity = capacity();
    // In large pages when it is large (large_memory.h): it is read at random.
    Slot* fresh = static_cast<Slot*>(large_memory::allocate(slotCount * sizeof(Slot)));
    std::uninitialized_value_construct_n(fresh, slotCount);
    slots_.reset(fresh);
    mask_ = slotCount - 1;
    for (size_t i = 0; i < oldCapacity; ++i) {
      if (old[i].item) place(old[i]);
    }
  }

  struct ReleaseSlots {
    void operator()(Slot* memory) const { large_memory::release(memory); }
  };
  std::unique_ptr<Slot[], ReleaseSlots> slots_;
  size_t mask_ = 0;  // capacity - 1; 0 while there are no slots
  size_t size_ = 0;
};

}  // namespace vessa
