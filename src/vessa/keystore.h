#pragma once
// The in-memory content of one open box: the current frame of every key in
// key order with access by position, the counters behind automatic keys and
// compaction, the write batches applied in memory but not yet confirmed by the
// file, and the box's change channel.
//
// Everything here runs on one thread and finishes without waiting.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "frame.h"
#include "frame_range.h"
#include "indexable_skip_list.h"
#include "key.h"
#include "value.h"

namespace vessa {

class BoxBase;

// Where the key index announces changes: one call per changed key, with the
// new value (null after a deletion). The box turns these into queued events;
// the index itself never waits for a listener.
class ChangeChannel {
 public:
  virtual ~ChangeChannel() = default;
  virtual void send(const Key& key, const Value& value) = 0;
  virtual void close() {}
};

// A channel over plain functions, for tests and simple owners.
class FunctionChangeChannel : public ChangeChannel {
 public:
  explicit FunctionChangeChannel(std::function<void(const Key&, const Value&)> onSend,
                                 std::function<void()> onClose = {})
      : onSend_(std::move(onSend)), onClose_(std::move(onClose)) {}
  void send(const Key& key, const Value& value) override {
    if (onSend_) onSend_(key, value);
  }
  void close() override {
    if (onClose_) onClose_();
  }

 private:
  std::function<void(const Key&, const Value&)> onSend_;
  std::function<void()> onClose_;
};

// What one write batch changed: its non-deletion keys in batch order, and for
// each key the frame the batch replaced or removed (the one from before the
// batch, when the batch touches a key twice).
class KeyTransaction {
 public:
  std::vector<Key> added;
  std::vector<FramePtr> frames;  // the batch, whose offsets the entries take on commit

  bool displaces(const Key& key) const { return displaced_.count(key) != 0; }
  const FramePtr* displacedFrame(const Key& key) const;
  void setDisplaced(const Key& key, FramePtr frame);  // replaces an existing entry
  void recordDisplacedOnce(const Key& key, FramePtr frame);  // keeps the first one
  void removeDisplaced(const Key& key);
  // Displaced keys in the order in which they were first recorded.
  std::vector<std::pair<Key, FramePtr>> displacedInOrder() const;
  bool empty() const { return added.empty() && displaced_.empty(); }

 private:
  std::unordered_map<Key, std::pair<size_t, FramePtr>, KeyHash> displaced_;
  size_t nextRank_ = 0;
};

struct KeyComparator {
  int operator()(const Key& a, const Key& b) const { return defaultKeyComparator(a, b); }
};

// The length of an entry's frame in the file, 0 while unknown (a frame is
// never shorter than 8 bytes). Reads like the optional length of a Frame.
class EntryLength {
 public:
  EntryLength() = default;
  EntryLength(std::optional<uint32_t> length) : bytes_(length.value_or(0)) {}  // NOLINT
  explicit operator bool() const { return bytes_ != 0; }
  uint32_t operator*() const { return bytes_; }
  std::optional<uint32_t> toOptional() const {
    return bytes_ ? std::optional<uint32_t>(bytes_) : std::nullopt;
  }

 private:
  uint32_t bytes_ = 0;
};

// One key's entry in the key index: the value and where its frame lies in
// the file, kept once, inside the skip-list node beside the key and the
// links (no separate frame object, no second copy of the key). `->` reads it
// like the frame pointer it replaces (node.value->value, entry->offset).
struct KeyEntry {
  Value value;
  int64_t offset = -1;  // -1 while its batch has not reached the file
  EntryLength length;
  // Its frame belongs to a batch not yet confirmed: the batch's own frame
  // object (Keystore::pendingFrames_) receives the offset first.
  bool pending = false;

  const KeyEntry* operator->() const { return this; }
};

class Keystore {
 public:
  using Store = IndexableSkipList<Key, KeyEntry, KeyComparator>;
  using Entry = KeyEntry;

  // box: records inserted here are bound to it (may be null in tests).
  // channel: receives change events (may be null: no events).
  Keystore(BoxBase* box, std::shared_ptr<ChangeChannel> channel,
           std::function<bool()> coin = {});
  ~Keystore();
  Keystore(const Keystore&) = delete;
  Keystore& operator=(const Keystore&) = delete;

  BoxBase* box() const { return box_; }

  // Applies one frame: a deletion removes the key, any other frame replaces
  // the key's entry. Returns the frame it displaced, or null. A record value
  // is bound to the box and key first (VessaError when bound elsewhere; then
  // nothing changes). A displaced record that is not the new value is
  // disposed. With notify, an effective change sends one event.
  FramePtr insert(const FramePtr& frame, bool notify = true);
  // The same for a frame read from the box file: no event, and nothing of
  // the displaced entry is kept.
  void load(Frame frame);

  // The next integer key: one above the highest integer key ever inserted
  // (0 for a box that never held one). VessaError when none is left.
  int64_t autoIncrement();
  int64_t highestIntKey() const { return highestIntKey_; }

  size_t length() const { return store_.length(); }
  // A hint before many inserts: room for `count` keys in all.
  void reserve(size_t count) { store_.reserve(count); }
  bool containsKey(const Key& key) const { return store_.find(key) != nullptr; }
  // The entry of a key, or null. Valid until the key index changes.
  const Entry* get(const Key& key) const;
  // The entry at a position in key order; RangeError outside 0..length-1.
  const Entry* getAt(size_t index) const;
  const Key& keyAt(size_t index) const { return store_.at(index).key; }

  // All entries in key order: a live view over the store.
  const Store& frames() const { return store_; }
  std::vector<Value> getValues() const;
  std::vector<Key> keys() const;

  size_t deletedEntries() const { return deletedEntries_; }
  void resetDeletedEntries() { deletedEntries_ = 0; }

  // Applies a write batch at once (with events) and queues what it changed.
  // Returns false, queuing nothing, when nothing changed. The whole batch is
  // checked first (keys the format cannot store, records bound elsewhere or
  // twice in the batch under different keys): a refused batch changes
  // nothing.
  bool beginTransaction(const std::vector<FramePtr>& frames);
  // The oldest pending batch reached the file.
  void commitTransaction();
  // Frames read again from the file, by the frame they stand for.
  using ReadBack = std::unordered_map<const Frame*, FramePtr>;
  // The frames that the oldest pending batch displaced and whose values can
  // change in place (records, link lists, and lists or maps holding them):
  // their objects may hold changes that never reached the file, so a failed
  // batch restores them as read again from the file.
  std::vector<FramePtr> framesToReadBack() const;
  // The oldest pending batch failed to reach the file: undo it as far as no
  // later pending batch owns the same keys. A displaced frame found in
  // readBack is restored (or handed on) as the frame read from the file.
  void cancelTransaction(const ReadBack& readBack = {});
  size_t pendingTransactions() const { return transactions_.size(); }
  // Frames that pending batches displaced: a failed batch may put them back,
  // so compaction must keep them in the file.
  std::vector<FramePtr> pendingDisplacedFrames() const {
    std::vector<FramePtr> out;
    for (const auto& t : transactions_) {
      for (auto& [key, frame] : t.displacedInOrder()) out.push_back(frame);
    }
    return out;
  }
  // What a compaction keeps: the file ranges of every written entry and of
  // the frames that pending batches displaced (unordered, maybe repeated).
  std::vector<FrameRange> liveRanges() const;
  // After a compaction: every written entry and pending frame takes its new
  // offset.
  void renumber(const OffsetMap& moved);

  ChangeChannel* channel() const { return channel_.get(); }
  // Closes the change channel (no event is sent afterwards) and releases
  // every record held, which then no longer knows the box.
  void close();
  bool isClosed() const { return closed_; }

 private:
  // Applies one frame (see insert); `batchFrame` is the frame's own object
  // when it comes from a write batch; takeValue moves the value out of the
  // frame (which then sends no event). Returns whether an entry was
  // displaced and, with wantDisplaced, that entry as a frame.
  struct Applied {
    bool displaced = false;
    FramePtr frame;
  };
  Applied apply(Frame& frame, const FramePtr* batchFrame, bool notify, bool wantDisplaced,
                bool takeValue);
  // An entry as a frame: the pending batch's own frame object, or a new one.
  FramePtr frameOf(const Key& key, const Entry& entry) const;
  // Puts a frame back as a key's entry (cancelling), without counting or
  // binding.
  void restore(const Key& key, const FramePtr& frame);
  void notify(const Key& key, const Value& value);
  void checkBatch(const std::vector<FramePtr>& frames) const;
  void releaseRecords();

  BoxBase* box_;
  std::shared_ptr<ChangeChannel> channel_;
  Store store_;
  size_t deletedEntries_ = 0;
  int64_t highestIntKey_ = -1;
  std::deque<KeyTransaction> transactions_;
  // The frame object of every entry marked pending, by key.
  // Node-based on purpose: its nodes come from the heap the batch's frames
  // just gave back, where a flat table of a large batch is a fresh array
  // whose first touches cost more than the nodes.
  std::unordered_map<Key, FramePtr, KeyHash> pendingFrames_;
  bool closed_ = false;
};

}  // namespace vessa
