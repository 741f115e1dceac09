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
  // About this many events follow at once (a batch): room for them.
  virtual void expect(size_t count) { (void)count; }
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

// What one write batch changed: its frames, and for each key the entry the
// batch replaced or removed (the one from before the batch, when the batch
// touches a key twice), kept so that a failed write can put it back.
class KeyTransaction {
 public:
  // An entry from before the batch. While that entry's own batch was still
  // pending, `frame` is that batch's frame object (its offset lands there);
  // otherwise the entry is kept in the fields and a frame object is made only
  // when a failure or a compaction asks for one (asFrame()).
  struct Displaced {
    Key key;
    Value value;
    int64_t offset = -1;
    std::optional<uint32_t> length;
    FramePtr frame;  // when set, it holds the value, offset and length
    bool dropped = false;

    const Value& currentValue() const { return frame ? frame->value : value; }
    int64_t currentOffset() const { return frame ? frame->offset : offset; }
    std::optional<uint32_t> currentLength() const { return frame ? frame->length : length; }
    // The entry as a frame object, made from the fields on first use.
    const FramePtr& asFrame();
  };

  uint32_t sequence = 0;         // the batch's number in its keystore (never 0)
  std::vector<FramePtr> frames;  // the batch, whose offsets the entries take on commit
  bool puts = false;             // it holds at least one frame that is not a deletion

  bool displaces(const Key& key) const { return displacedIndex(key) != kNone; }
  // Whether the batch stores a value under the key or displaced its entry.
  bool mentions(const Key& key) const { return displaces(key) || lastPut(key) != nullptr; }
  // The batch's last frame that stores a value under the key, or null.
  const FramePtr* lastPut(const Key& key) const;
  void addDisplaced(Displaced displaced);             // the first one of its key
  void setDisplaced(const Key& key, FramePtr frame);  // replaces an existing one
  void removeDisplaced(const Key& key);
  // Displaced entries in the order in which they were first recorded; dropped
  // ones are marked, not erased.
  std::vector<Displaced>& displaced() { return displaced_; }
  const std::vector<Displaced>& displaced() const { return displaced_; }
  bool empty() const { return !puts && displaced_.empty(); }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // Lookups by key are needed only when a batch fails or overlaps another
  // one: the indexes are built then, not while a batch is applied.
  size_t displacedIndex(const Key& key) const;

  std::vector<Displaced> displaced_;
  mutable std::unordered_map<Key, size_t, KeyHash> displacedByKey_;
  mutable bool displacedIndexed_ = false;
  mutable std::unordered_map<Key, size_t, KeyHash> lastPutByKey_;
  mutable bool putsIndexed_ = false;
};

struct KeyComparator {
  // Integer keys, the common case, compared here without a call.
  int operator()(const Key& a, const Key& b) const {
    if (a.isInt() && b.isInt()) return a.asInt() < b.asInt() ? -1 : (a.asInt() > b.asInt() ? 1 : 0);
    return defaultKeyComparator(a, b);
  }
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

// The write batch that an entry's frame belongs to while that batch has not
// reached the file (true), by its number; false once the frame is written.
class PendingBatch {
 public:
  PendingBatch() = default;
  explicit PendingBatch(uint32_t sequence) : sequence_(sequence) {}
  explicit operator bool() const { return sequence_ != 0; }
  uint32_t sequence() const { return sequence_; }

 private:
  uint32_t sequence_ = 0;
};

// One key's entry in the key index: the value and where its frame lies in
// the file, kept once, inside the skip-list node beside the key and the
// links (no separate frame object, no second copy of the key). `->` reads it
// like the frame pointer it replaces (node.value->value, entry->offset).
struct KeyEntry {
  Value value;
  int64_t offset = -1;  // -1 while its batch has not reached the file
  EntryLength length;
  // Its frame belongs to a batch not yet confirmed: that batch's own frame
  // object receives the offset first, and the entry takes it on commit.
  PendingBatch pending;

  const KeyEntry* operator->() const { return this; }
};

// A walk in key order asks for the records a few entries ahead (see
// IndexableSkipList::Iterator): reading a record is the walk's other trip
// to memory.
struct KeyEntryPrefetch {
  void operator()(const KeyEntry& entry) const {
    if (entry.value.kind() == Value::Kind::Object) __builtin_prefetch(entry.value.asObject().get());
  }
};

class Keystore {
 public:
  using Store = IndexableSkipList<Key, KeyEntry, KeyComparator, std::hash<Key>, KeyEntryPrefetch>;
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
  // A hint that the key is inserted or looked up soon.
  void prefetch(const Key& key) const { store_.prefetch(key); }
  bool containsKey(const Key& key) const { return store_.find(key) != nullptr; }
  // The keys of `keys` that the index holds, in the given order. Keys in
  // ascending order (a range of records) are looked up along the key order,
  // others by hash.
  std::vector<Key> presentKeys(std::vector<Key> keys) const;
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
  // The same for a batch of deletions only, which can be encoded after it
  // is applied: the deletions of keys the index does not hold are taken out
  // of `frames` (they write nothing and send no event), so that one pass
  // finds each key. Returns false, queuing nothing, when it held none.
  bool beginDeletions(std::vector<FramePtr>& frames);
  // The oldest pending batch reached the file.
  void commitTransaction();
  // Frames read again from the file, by the frame they stand for.
  using ReadBack = std::unordered_map<const Frame*, FramePtr>;
  // The frames that the oldest pending batch displaced and whose values can
  // change in place (records, link lists, and lists or maps holding them):
  // their objects may hold changes that never reached the file, so a failed
  // batch restores them as read again from the file.
  std::vector<FramePtr> framesToReadBack();
  // The oldest pending batch failed to reach the file: undo it as far as no
  // later pending batch owns the same keys. A displaced frame found in
  // readBack is restored (or handed on) as the frame read from the file.
  void cancelTransaction(const ReadBack& readBack = {});
  size_t pendingTransactions() const { return transactions_.size(); }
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
  using Displaced = KeyTransaction::Displaced;
  // Applies one frame (see insert). `batch` is the number of the write batch
  // the frame belongs to (0 outside a batch): an entry made from it is marked
  // pending with that number, and an entry the same batch made earlier is not
  // handed out as displaced. takeValue moves the value out of the frame
  // (which then sends no event). Returns whether an entry was displaced;
  // with `out`, that entry goes there unless it was the batch's own.
  bool apply(Frame& frame, uint32_t batch, bool notify, bool takeValue,
             std::optional<Displaced>* out);
  // A displaced entry: the pending batch's own frame object, or the fields
  // (the value moved out of the entry).
  Displaced displacedFrom(const Key& key, KeyEntry& entry);
  Value takeDisplaced(const Key& key, KeyEntry& entry, uint32_t batch, std::optional<Displaced>* out);
  // Puts a frame back as a key's entry (cancelling), without counting or
  // binding.
  void restore(const Key& key, const Frame& frame);
  void notify(const Key& key, const Value& value);
  void checkBatch(const std::vector<FramePtr>& frames) const;
  void releaseRecords();
  uint32_t nextBatchNumber();

  BoxBase* box_;
  std::shared_ptr<ChangeChannel> channel_;
  Store store_;
  size_t deletedEntries_ = 0;
  int64_t highestIntKey_ = -1;
  std::deque<KeyTransaction> transactions_;
  uint32_t lastBatch_ = 0;
  bool closed_ = false;
};

}  // namespace vessa
