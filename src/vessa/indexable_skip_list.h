#pragma once
// Ordered map with access by position: a skip list whose links carry widths.
//
// Invariants (entries numbered 0..length-1 in key order, the head at -1):
// - level 0 links every entry in ascending key order; a node of h levels is
//   linked on levels 0..h-1;
// - a node's width on a level is its position minus the position of the node
//   (or head) that links to it there, so every width on level 0 is 1;
// - an empty head link on a level means that no node reaches that level.
// Levels are drawn with a fair coin, at most 12; the height grows by at most
// one level per insertion and shrinks by at most one per deletion.
//
// With at most 12 levels the top level of a large list is long, so two aids
// sit beside the links without changing them: a hash index from key to node
// (lookups by key in constant time) and a finger on the last node of every
// level with its position (appending in key order, as a box file is mostly
// written, needs no walk). The hash index is a flat open-addressing set of
// node pointers (flat_pointer_set.h): 16 bytes an entry in one array, where
// a node-based map took about 90 bytes and an allocation per entry, which
// dominated opening a large box on a cold heap; batches prefetch its slots.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "errors.h"
#include "flat_pointer_set.h"
#include "large_memory.h"
#include "format.h"

namespace vessa {

// Asks for what a value points to to be brought into the cache (a walk in
// key order calls it a few nodes ahead); by default nothing.
struct NoPrefetch {
  template <class V>
  void operator()(const V&) const {}
};

template <class K, class V, class Compare, class Hash = std::hash<K>, class Prefetch = NoPrefetch>
class IndexableSkipList {
 public:
  static constexpr int kMaxLevels = format::kSkipListMaxLevels;

  // A node and, right behind it in the same slot, its level count and widths
  // (32-bit) and then one link per level. Level 0's width is always 1, so its
  // place holds the level count instead. Most nodes have one or two levels,
  // so they stay small; slots come from the list's own slabs (NodePool), so a
  // node costs no allocator header and new nodes fill pages one after the
  // other.
  struct Node {
    K key;
    V value;

    Node(K k, V v) : key(std::move(k)), value(std::move(v)) {}
    int levels() const { return static_cast<int>(meta()[0]); }
    Node*& next(int level) { return nexts()[level]; }
    Node* next(int level) const { return nexts()[level]; }
    size_t width(int level) const { return level == 0 ? 1 : meta()[level]; }
    void setWidth(int level, size_t width) {
      assert(level > 0 ? width <= UINT32_MAX : width == 1);
      if (level > 0) meta()[level] = static_cast<uint32_t>(width);
    }

    // Bytes of a node of `levels` levels, links included.
    static size_t bytesFor(int levels) {
      return sizeof(Node) + metaBytes(levels) + sizeof(Node*) * static_cast<size_t>(levels);
    }

   private:
    friend class IndexableSkipList;
    static size_t metaBytes(int levels) {
      const size_t raw = sizeof(uint32_t) * static_cast<size_t>(levels);
      return (raw + alignof(Node*) - 1) / alignof(Node*) * alignof(Node*);
    }
    uint32_t* meta() { return reinterpret_cast<uint32_t*>(this + 1); }
    const uint32_t* meta() const { return reinterpret_cast<const uint32_t*>(this + 1); }
    Node** nexts() {
      return reinterpret_cast<Node**>(reinterpret_cast<char*>(this + 1) + metaBytes(levels()));
    }
    Node* const* nexts() const {
      return reinterpret_cast<Node* const*>(reinterpret_cast<const char*>(this + 1) +
                                            metaBytes(levels()));
    }
  };
  static_assert(sizeof(Node) % alignof(Node*) == 0 && alignof(Node) <= alignof(std::max_align_t),
                "level counts and links follow the node");

  // coin: a fair coin for the level draw (true = heads = one level more);
  // unset, a generator seeded from the platform is used.
  explicit IndexableSkipList(Compare compare = Compare(), std::function<bool()> coin = {})
      : compare_(std::move(compare)),
        coin_(std::move(coin)),
        random_(std::random_device{}()),
        head_(newHead()) {
    resetFinger();
  }

  ~IndexableSkipList() {
    clear();
    head_->~Node();
    ::operator delete(head_);
  }
  IndexableSkipList(const IndexableSkipList&) = delete;
  IndexableSkipList& operator=(const IndexableSkipList&) = delete;

  size_t length() const { return length_; }
  int height() const { return height_; }

  // A path through the list: on every level the last node (or the head)
  // before some key, with its position. A search for a later key can start
  // from it and walk a few steps per level instead of coming down from the
  // top. Valid until the list changes.
  struct Finger {
    std::array<Node*, kMaxLevels> nodes{};
    std::array<int64_t, kMaxLevels> positions{};
    bool valid = false;
  };

  // The node of a key, found by walking from the finger (which then holds
  // the key's path): for keys asked in ascending order, as a sorted batch
  // asks them, this touches neighbouring nodes instead of a random slot of
  // the hash index per key. The first search comes down from the top.
  Node* findAlong(const K& key, Finger& finger) const {
    walkFrom(finger, key, finger.nodes, finger.positions);
    finger.valid = true;
    Node* next = finger.nodes[0]->next(0);
    return next && compare_(next->key, key) == 0 ? next : nullptr;
  }

  // The node of a key about to be removed: along the last removal's path
  // when the key comes after it (a box emptying its first half, in order),
  // else by hash. removeNode() then reuses the path found.
  Node* findForRemoval(const K& key) {
    if (!startsBefore(removal_, key)) return find(key);
    Finger path = removal_;
    Node* node = findAlong(key, path);
    if (node) {
      removalPath_ = path;
      removalPathNode_ = node;
    }
    return node;
  }

  // The node of a key, or null.
  Node* find(const K& key) const {
    return index_.find(hashOf(key), [&key](const Node* n) { return n->key == key; });
  }

  // Makes room in the hash index for `count` keys in all, so that filling a
  // list of known size rehashes nothing.
  void reserve(size_t count) { index_.reserve(count); }

  // Brings the hash index's slot for a key into the cache ahead of a find,
  // insert or removal of that key.
  void prefetch(const K& key) const { index_.prefetch(hashOf(key)); }

  // The node at position index; RangeError outside 0..length-1.
  Node& at(size_t index) const {
    if (index >= length_) {
      throw RangeError("Index out of range: " + std::to_string(index) + " (length " +
                       std::to_string(length_) + ").");
    }
    const Node* x = head_;
    size_t rest = index;
    for (int i = height_ - 1; i >= 0; --i) {
      while (x->next(i) && rest >= x->next(i)->width(i)) {
        rest -= x->next(i)->width(i);
        x = x->next(i);
      }
    }
    assert(x->next(0) && rest == 0);
    return *x->next(0);
  }

  // Inserts or replaces; returns the previous value of the key, if any.
  // After the last key: the path to the end is the finger, no node after
  // the new one changes its width, and the new node is the last one of
  // each of its levels.
  void appendNode(const K& key, V value) {
    int top = drawTopLevel();
    if (top >= height_) {
      top = height_;
      tail_[top] = head_;
      tailPos_[top] = -1;
      ++height_;
    }
    const int64_t newPos = static_cast<int64_t>(length_);
    Node* node = newNode(key, std::move(value), top + 1);
    for (int i = 0; i <= top; ++i) {
      node->next(i) = nullptr;
      node->setWidth(i, static_cast<size_t>(newPos - tailPos_[i]));
      tail_[i]->next(i) = node;
      tail_[i] = node;
      tailPos_[i] = newPos;
    }
    index_.insert(node, hashOf(node->key));
    ++length_;
  }

  // Whether the key comes after every key of the list (so it is not in it).
  bool isAfterLast(const K& key) const {
    return length_ == 0 || compare_(tail_[0]->key, key) < 0;
  }

  std::optional<V> insert(const K& key, V value) {
    // A key after the last one is new: no lookup (a box file is read in
    // key order, mostly).
    const bool append = isAfterLast(key);
    if (Node* same = append ? nullptr : find(key)) {
      V old = std::move(same->value);
      same->value = std::move(value);
      return old;
    }
    // Positions behind the new node move.
    removal_.valid = false;
    removalPathNode_ = nullptr;
    orderStale_ = true;
    if (append) {
      appendNode(key, std::move(value));
      return std::nullopt;
    }
    std::array<Node*, kMaxLevels> update{};
    std::array<int64_t, kMaxLevels> updatePos{};
    walkTo(key, update, updatePos);

    int top = drawTopLevel();
    if (top >= height_) {
      top = height_;
      update[top] = head_;
      updatePos[top] = -1;
      ++height_;
    }

    const int64_t newPos = updatePos[0] + 1;
    Node* node = newNode(key, std::move(value), top + 1);
    for (int i = height_ - 1; i > top; --i) {
      if (Node* over = update[i]->next(i)) over->setWidth(i, over->width(i) + 1);
    }
    for (int i = 0; i <= top; ++i) {
      Node* after = update[i]->next(i);
      node->next(i) = after;
      node->setWidth(i, static_cast<size_t>(newPos - updatePos[i]));
      update[i]->next(i) = node;
      if (after) after->setWidth(i, after->width(i) - (node->width(i) - 1));
    }
    // The finger: a node linked behind the last one of a level becomes the
    // last one there; last nodes behind the new one move one place on.
    for (int i = 0; i < height_; ++i) {
      if (i <= top && update[i] == tail_[i]) {
        tail_[i] = node;
        tailPos_[i] = newPos;
      } else if (tail_[i] != head_ && tailPos_[i] >= newPos) {
        ++tailPos_[i];
      }
    }
    index_.insert(node, hashOf(node->key));
    ++length_;
    return std::nullopt;
  }

  // Removes a key; returns its value, or nothing when absent.
  std::optional<V> remove(const K& key) {
    Node* node = find(key);
    if (!node) return std::nullopt;
    std::optional<V> value(std::move(node->value));
    removeNode(node);
    return value;
  }

  // Removes a node that find() or findForRemoval() gave out. Removals in
  // ascending key order start their walk from the previous removal's path
  // instead of the top.
  void removeNode(Node* node) {
    std::array<Node*, kMaxLevels> update{};
    std::array<int64_t, kMaxLevels> updatePos{};
    if (removalPathNode_ == node) {
      update = removalPath_.nodes;
      updatePos = removalPath_.positions;
    } else if (startsBefore(removal_, node->key)) {
      walkFrom(removal_, node->key, update, updatePos);
    } else {
      walkTo(node->key, update, updatePos);
    }
    removalPathNode_ = nullptr;
    orderStale_ = true;
    assert(update[0]->next(0) == node);
    const int64_t removedPos = updatePos[0] + 1;
    for (int i = 0; i < height_; ++i) {
      if (tail_[i] == node) {
        tail_[i] = update[i];
        tailPos_[i] = updatePos[i];
      } else if (tail_[i] != head_ && tailPos_[i] > removedPos) {
        --tailPos_[i];
      }
    }
    index_.erase(node, hashOf(node->key));

    for (int i = height_ - 1; i >= 0; --i) {
      if (i < node->levels()) {
        Node* after = node->next(i);
        update[i]->next(i) = after;
        if (after) after->setWidth(i, after->width(i) + (node->width(i) - 1));
      } else if (Node* over = update[i]->next(i)) {
        over->setWidth(i, over->width(i) - 1);
      }
    }
    if (node->levels() == height_ && height_ > 1 && !head_->next(height_ - 1)) --height_;
    --length_;
    // The nodes before the removed one keep their places: the next removal
    // of a later key can start from them.
    removal_.nodes = update;
    removal_.positions = updatePos;
    removal_.valid = true;
    freeNode(node);
  }

  void clear() {
    Node* x = head_->next(0);
    while (x) {
      Node* next = x->next(0);
      freeNode(x);
      x = next;
    }
    for (int i = 0; i < kMaxLevels; ++i) {
      head_->next(i) = nullptr;
      if (i > 0) head_->setWidth(i, 0);
    }
    pool_.clear();
    index_.clear();
    resetFinger();
    removal_.valid = false;
    removalPathNode_ = nullptr;
    orderStale_ = true;
    height_ = 1;
    length_ = 0;
  }

  // Iteration in key order, without copying. The walk goes through an
  // array of the nodes in key order, made by the first walk after a change
  // and kept until the next one: following the links is one dependent load
  // per node, and where insertion order is not key order (random ids, or
  // half the nodes gone) each is a trip to memory; through the array the
  // nodes a few steps ahead, and what their values point to, are asked for
  // before they are needed, so that their trips overlap.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = Node*;
    using reference = Node&;

    Iterator() = default;
    Iterator(Node* const* at, Node* const* end) : at_(at), end_(end) { ahead(0); }
    Node& operator*() const { return **at_; }
    Node* operator->() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      ahead(1);
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    static constexpr ptrdiff_t kNodesAhead = 16;
    static constexpr ptrdiff_t kValuesAhead = 8;
    // Prefetches for the steps from `from` on (0 at the start: all of them).
    void ahead(ptrdiff_t from) {
      const ptrdiff_t left = end_ - at_;
      for (ptrdiff_t d = from ? kNodesAhead : 0; d <= kNodesAhead && d < left; ++d) {
        __builtin_prefetch(at_[d]);
      }
      for (ptrdiff_t d = from ? kValuesAhead : 0; d <= kValuesAhead && d < left; ++d) {
        Prefetch{}(at_[d]->value);
      }
    }
    Node* const* at_ = nullptr;
    Node* const* end_ = nullptr;
  };

  // Every node, in no particular order: slab after slab in memory, which a
  // walk in key order (one dependent load per node, anywhere in memory) is
  // not. For work that does not care about the order, such as visiting
  // every entry's place in the file.
  template <class Visit>
  void forEachInMemoryOrder(Visit&& visit) const {
    pool_.forEachNode(std::forward<Visit>(visit));
  }

  Iterator begin() const {
    const std::vector<Node*>& nodes = inKeyOrder();
    return Iterator(nodes.data(), nodes.data() + nodes.size());
  }
  Iterator end() const {
    const std::vector<Node*>& nodes = inKeyOrder();
    return Iterator(nodes.data() + nodes.size(), nodes.data() + nodes.size());
  }

  std::vector<V> values() const {
    std::vector<V> out;
    out.reserve(length_);
    for (auto& n : *this) out.push_back(n.value);
    return out;
  }

  // Checks every invariant; for tests. Returns an empty text when all hold.
  std::string checkInvariants() const {
    if (height_ < 1 || height_ > kMaxLevels) return "height out of range";
    // Positions along level 0.
    std::vector<const Node*> order;
    for (const Node* x = head_->next(0); x; x = x->next(0)) order.push_back(x);
    if (order.size() != length_) return "length differs from level 0";
    for (size_t i = 1; i < order.size(); ++i) {
      if (compare_(order[i - 1]->key, order[i]->key) >= 0) return "level 0 not ascending";
    }
    auto positionOf = [&](const Node* n) -> int64_t {
      for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == n) return static_cast<int64_t>(i);
      }
      return -2;
    };
    for (int lvl = 0; lvl < kMaxLevels; ++lvl) {
      if (lvl >= height_) {
        if (head_->next(lvl)) return "link above height";
        continue;
      }
      int64_t prevPos = -1;
      for (const Node* x = head_->next(lvl); x; x = x->next(lvl)) {
        if (lvl >= x->levels()) return "node linked above its levels";
        const int64_t p = positionOf(x);
        if (p < 0) return "node on level " + std::to_string(lvl) + " missing from level 0";
        if (static_cast<int64_t>(x->width(lvl)) != p - prevPos) {
          return "wrong width on level " + std::to_string(lvl);
        }
        prevPos = p;
      }
    }
    if (index_.size() != length_) return "hash index size differs";
    for (const Node* n : order) {
      if (find(n->key) != n) return "hash index misses a node";
    }
    for (int lvl = 0; lvl < height_; ++lvl) {
      const Node* last = head_;
      for (const Node* x = head_->next(lvl); x; x = x->next(lvl)) last = x;
      if (tail_[lvl] != last) return "finger not on the last node of level " + std::to_string(lvl);
      if (last != head_ && tailPos_[lvl] != positionOf(last)) return "finger position wrong";
    }
    // Every node is linked on each of its levels.
    for (const Node* n : order) {
      for (int lvl = 0; lvl < n->levels(); ++lvl) {
        bool found = false;
        for (const Node* x = head_->next(lvl); x && !found; x = x->next(lvl)) found = (x == n);
        if (!found) return "node not linked on one of its levels";
      }
    }
    return {};
  }

 private:
  // Fair coin per extra level, top level at most 11.
  int drawTopLevel() {
    int top = 0;
    while (top < kMaxLevels - 1 && flip()) ++top;
    return top;
  }

  // On every level, the last node (or the head) whose key is below key, and
  // its position (-1 for the head).
  void walkTo(const K& key, std::array<Node*, kMaxLevels>& update,
              std::array<int64_t, kMaxLevels>& updatePos) const {
    Node* x = head_;
    int64_t pos = -1;
    for (int i = height_ - 1; i >= 0; --i) {
      while (x->next(i) && compare_(x->next(i)->key, key) < 0) {
        pos += static_cast<int64_t>(x->next(i)->width(i));
        x = x->next(i);
      }
      update[i] = x;
      updatePos[i] = pos;
    }
  }

  // Whether a search for key can start from the finger: every node of its
  // path is then before the key (the path's lowest node is its last).
  bool startsBefore(const Finger& finger, const K& key) const {
    return finger.valid &&
           (finger.nodes[0] == head_ || compare_(finger.nodes[0]->key, key) < 0);
  }

  // walkTo, starting from a finger when the key comes after it. From the
  // lowest level whose next node is not before the key upwards the path is
  // unchanged (the next node of a higher level is also on that level, at or
  // after its next node), so only the levels below it are walked, a few
  // steps each for nearby keys.
  void walkFrom(const Finger& finger, const K& key, std::array<Node*, kMaxLevels>& update,
                std::array<int64_t, kMaxLevels>& updatePos) const {
    if (!startsBefore(finger, key)) {
      walkTo(key, update, updatePos);
      return;
    }
    int low = 0;
    while (low < height_ && finger.nodes[low]->next(low) &&
           compare_(finger.nodes[low]->next(low)->key, key) < 0) {
      ++low;
    }
    // Levels from `low` up keep the old path; the walk starts on the level
    // below it (or on the top level when every level moves).
    const int start = low < height_ ? low : height_ - 1;
    const int top = low < height_ ? low - 1 : height_ - 1;
    // Copied first: update may be the finger's own arrays.
    Node* x = finger.nodes[start];
    int64_t pos = finger.positions[start];
    for (int i = low; i < height_; ++i) {
      update[i] = finger.nodes[i];
      updatePos[i] = finger.positions[i];
    }
    for (int i = top; i >= 0; --i) {
      while (x->next(i) && compare_(x->next(i)->key, key) < 0) {
        pos += static_cast<int64_t>(x->next(i)->width(i));
        x = x->next(i);
      }
      update[i] = x;
      updatePos[i] = pos;
    }
  }

  void resetFinger() {
    tail_.fill(head_);
    tailPos_.fill(-1);
  }

  Node* newHead() {
    void* memory = ::operator new(Node::bytesFor(kMaxLevels));
    return construct(memory, K{}, V{}, kMaxLevels);
  }

  static Node* construct(void* memory, K key, V value, int levels) {
    Node* node = new (memory) Node(std::move(key), std::move(value));
    node->meta()[0] = static_cast<uint32_t>(levels);
    for (int i = 1; i < levels; ++i) node->meta()[i] = 0;
    for (int i = 0; i < levels; ++i) node->nexts()[i] = nullptr;
    return node;
  }

  Node* newNode(K key, V value, int levels) {
    void* memory = pool_.allocate(levels, Node::bytesFor(levels));
    try {
      return construct(memory, std::move(key), std::move(value), levels);
    } catch (...) {
      pool_.release(memory, levels);
      throw;
    }
  }

  void freeNode(Node* node) {
    const int levels = node->levels();
    node->~Node();
    pool_.release(node, levels);
  }

  // Slabs of node slots, one free list per level count. Slabs grow from
  // 4 KiB to 2 MiB, so a small box stays small and a large one makes few
  // allocations (its largest slabs in large pages, large_memory.h); freed
  // slots are reused by nodes of the same level count and the slabs go back
  // to the heap when the list is cleared or destroyed.
  class NodePool {
   public:
    void* allocate(int levels, size_t bytes) {
      void*& head = free_[static_cast<size_t>(levels)];
      if (head) {
        void* slot = head;
        head = *static_cast<void**>(slot);
        return slot;
      }
      if (left_ < bytes) {
        const size_t size = std::max(bytes, nextSlab_);
        slabs_.push_back({SlabMemory(large_memory::allocate(size)), 0});
        cursor_ = static_cast<char*>(slabs_.back().memory.get());
        left_ = size;
        nextSlab_ = std::min<size_t>(nextSlab_ * 2, kMaxSlab);
      }
      void* slot = cursor_;
      cursor_ += bytes;
      left_ -= bytes;
      slabs_.back().used += bytes;
      return slot;
    }
    // A freed slot keeps its level count (behind the node's place, which
    // the free list overwrites) with the free mark, so that a walk through
    // the slabs can step over it.
    void release(void* slot, int levels) {
      void*& head = free_[static_cast<size_t>(levels)];
      *static_cast<void**>(slot) = head;
      head = slot;
      levelsOf(slot) = static_cast<uint32_t>(levels) | kFreeMark;
    }
    void clear() {
      slabs_.clear();
      free_.fill(nullptr);
      cursor_ = nullptr;
      left_ = 0;
      nextSlab_ = kFirstSlab;
    }
    // Every node in memory order: slab by slab, slot by slot.
    template <class Visit>
    void forEachNode(Visit&& visit) const {
      for (const Slab& slab : slabs_) {
        const char* at = static_cast<const char*>(slab.memory.get());
        const char* const end = at + slab.used;
        while (at < end) {
          const uint32_t levels = levelsOf(at);
          if (!(levels & kFreeMark)) visit(*reinterpret_cast<Node*>(const_cast<char*>(at)));
          at += Node::bytesFor(static_cast<int>(levels & ~kFreeMark));
        }
      }
    }

   private:
    static constexpr size_t kFirstSlab = 4 * 1024;
    // The largest slabs fill one large page each (large_memory.h).
    static constexpr size_t kMaxSlab = large_memory::kHugePage;
    static constexpr uint32_t kFreeMark = 0x80000000u;
    using SlabMemory = std::unique_ptr<void, large_memory::Release>;
    struct Slab {
      SlabMemory memory;
      size_t used;  // bytes carved from it, in slots
    };
    // The level count of a node is the first word behind it.
    static uint32_t& levelsOf(void* slot) {
      return *reinterpret_cast<uint32_t*>(static_cast<char*>(slot) + sizeof(Node));
    }
    static uint32_t levelsOf(const void* slot) {
      return *reinterpret_cast<const uint32_t*>(static_cast<const char*>(slot) + sizeof(Node));
    }
    std::vector<Slab> slabs_;
    std::array<void*, kMaxLevels + 1> free_{};
    char* cursor_ = nullptr;
    size_t left_ = 0;
    size_t nextSlab_ = kFirstSlab;
  };

  bool flip() {
    if (coin_) return coin_();
    if (bitsLeft_ == 0) {
      bits_ = random_();
      bitsLeft_ = 64;
    }
    const bool heads = (bits_ & 1u) == 0;
    bits_ >>= 1;
    --bitsLeft_;
    return heads;
  }

  Compare compare_;
  std::function<bool()> coin_;
  std::mt19937_64 random_;
  uint64_t bits_ = 0;
  int bitsLeft_ = 0;
  NodePool pool_;  // before head_: the head is made in the constructor's list
  Node* head_;
  int height_ = 1;
  size_t length_ = 0;
  // The key's hash run through a 64-bit finaliser: the set takes the low
  // bits, and integer keys hash to themselves (keys 0, 1024, 2048... would
  // otherwise share a slot).
  static uint64_t hashOf(const K& key) {
    uint64_t h = Hash{}(key);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }
  FlatPointerSet<Node> index_;
  std::array<Node*, kMaxLevels> tail_{};       // last node (or head) of each level
  std::array<int64_t, kMaxLevels> tailPos_{};  // its position; -1 for the head
  // The last removal's path (the node before it on every level), valid until
  // the next insertion; and the path findForRemoval() found for the node
  // about to be removed.
  Finger removal_;
  Finger removalPath_;
  Node* removalPathNode_ = nullptr;
  // The nodes in key order, for walks (see Iterator); remade on the first
  // walk after a change.
  mutable std::vector<Node*> order_;
  mutable bool orderStale_ = true;
  const std::vector<Node*>& inKeyOrder() const {
    if (orderStale_) {
      order_.clear();
      order_.reserve(length_);
      for (Node* x = head_->next(0); x; x = x->next(0)) order_.push_back(x);
      orderStale_ = false;
    }
    return order_;
  }
};

}  // namespace vessa
