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
#include <unordered_map>
#include <vector>

#include "frame.h"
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

class Keystore {
 public:
  using Store = IndexableSkipList<Key, FramePtr, KeyComparator>;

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
  FramePtr insert(FramePtr frame, bool notify = true);

  // The next integer key: one above the highest integer key ever inserted
  // (0 for a box that never held one). VessaError when none is left.
  int64_t autoIncrement();
  int64_t highestIntKey() const { return highestIntKey_; }

  size_t length() const { return store_.length(); }
  // A hint before many inserts: room for `count` keys in all.
  void reserve(size_t count) { store_.reserve(count); }
  bool containsKey(const Key& key) const { return store_.find(key) != nullptr; }
  // The frame of a key, or null.
  FramePtr get(const Key& key) const;
  // The frame at a position in key order; RangeError outside 0..length-1.
  FramePtr getAt(size_t index) const;

  // All frames in key order: a live view over the store.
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

  ChangeChannel* channel() const { return channel_.get(); }
  // Closes the change channel (no event is sent afterwards) and releases
  // every record held, which then no longer knows the box.
  void close();
  bool isClosed() const { return closed_; }

 private:
  void notify(const Key& key, const Value& value);
  void checkBatch(const std::vector<FramePtr>& frames) const;
  void releaseRecords();

  BoxBase* box_;
  std::shared_ptr<ChangeChannel> channel_;
  Store store_;
  size_t deletedEntries_ = 0;
  int64_t highestIntKey_ = -1;
  std::deque<KeyTransaction> transactions_;
  bool closed_ = false;
};

}  // namespace vessa
