#include "keystore.h"

#include <algorithm>
#include <utility>
#include <unordered_set>

#include <tsl/robin_map.h>

#include "errors.h"
#include "format.h"
#include "vessa_object.h"

namespace vessa {
namespace {

VessaObject* recordOf(const Value& value) {
  if (value.kind() != Value::Kind::Object) return nullptr;
  Object* object = value.asObject().get();
  return object ? object->asVessaObject() : nullptr;
}

// Whether a value holds objects that the program can change in place.
bool canChangeInPlace(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Object:
    case Value::Kind::LinkList:
      return true;
    case Value::Kind::List:
      for (const Value& v : value.asList()) {
        if (canChangeInPlace(v)) return true;
      }
      return false;
    case Value::Kind::Map:
      for (const auto& [k, v] : value.asMap()) {
        if (canChangeInPlace(k) || canChangeInPlace(v)) return true;
      }
      return false;
    default:
      return false;
  }
}

// Releases a record that has left the key index, unless it went on to
// another key or box meanwhile.
void releaseIfBoundTo(const Value& value, const BoxBase* box, const Key& key) {
  VessaObject* record = recordOf(value);
  if (record && record->box() == box && record->key() && *record->key() == key) record->dispose();
}

// How many frames ahead a batch asks for the hash index's slots: enough for
// the misses to overlap, few enough that the slots are still in the cache.
constexpr size_t kPrefetchAhead = 8;

}  // namespace

// ---- KeyTransaction ----

const FramePtr& KeyTransaction::Displaced::asFrame() {
  if (!frame) {
    frame = std::make_shared<Frame>(key, std::move(value), length, offset);
    value = Value();
  }
  return frame;
}

size_t KeyTransaction::displacedIndex(const Key& key) const {
  if (!displacedIndexed_) {
    displacedByKey_.reserve(displaced_.size());
    for (size_t i = 0; i < displaced_.size(); ++i) {
      if (!displaced_[i].dropped) displacedByKey_.emplace(displaced_[i].key, i);
    }
    displacedIndexed_ = true;
  }
  const auto it = displacedByKey_.find(key);
  return it == displacedByKey_.end() ? kNone : it->second;
}

const FramePtr* KeyTransaction::lastPut(const Key& key) const {
  if (!putsIndexed_) {
    lastPutByKey_.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      if (frames[i]->deleted) {
        lastPutByKey_.erase(frames[i]->key);
      } else {
        lastPutByKey_[frames[i]->key] = i;
      }
    }
    putsIndexed_ = true;
  }
  const auto it = lastPutByKey_.find(key);
  return it == lastPutByKey_.end() ? nullptr : &frames[it->second];
}

void KeyTransaction::addDisplaced(Displaced displaced) {
  if (displacedIndexed_) displacedByKey_.emplace(displaced.key, displaced_.size());
  displaced_.push_back(std::move(displaced));
}

void KeyTransaction::setDisplaced(const Key& key, FramePtr frame) {
  const size_t at = displacedIndex(key);
  if (at != kNone) {
    Displaced& d = displaced_[at];
    d.frame = std::move(frame);
    d.value = Value();
    return;
  }
  Displaced d;
  d.key = key;
  d.frame = std::move(frame);
  addDisplaced(std::move(d));
}

void KeyTransaction::removeDisplaced(const Key& key) {
  const size_t at = displacedIndex(key);
  if (at == kNone) return;
  displaced_[at].dropped = true;
  displacedByKey_.erase(key);
}

// ---- Keystore ----

Keystore::Keystore(BoxBase* box, std::shared_ptr<ChangeChannel> channel, std::function<bool()> coin)
    : box_(box), channel_(std::move(channel)), store_(KeyComparator(), std::move(coin)) {}

Keystore::~Keystore() = default;

void Keystore::notify(const Key& key, const Value& value) {
  if (channel_ && !closed_) channel_->send(key, value);
}

uint32_t Keystore::nextBatchNumber() {
  if (++lastBatch_ == 0) ++lastBatch_;  // 0 means "written"
  return lastBatch_;
}

KeyTransaction::Displaced Keystore::displacedFrom(const Key& key, KeyEntry& entry) {
  Displaced d;
  d.key = key;
  if (entry.pending) {
    for (const KeyTransaction& t : transactions_) {
      if (t.sequence != entry.pending.sequence()) continue;
      if (const FramePtr* frame = t.lastPut(key)) d.frame = *frame;
      break;
    }
    if (d.frame) return d;
  }
  d.value = std::move(entry.value);
  d.offset = entry.offset;
  d.length = entry.length.toOptional();
  return d;
}

// The entry's old contents go to `out` the first time a batch displaces the
// key; otherwise they come back to the caller, who holds them until the
// record they may be is released.
Value Keystore::takeDisplaced(const Key& key, KeyEntry& entry, uint32_t batch,
                              std::optional<Displaced>* out) {
  if (out && !(batch && entry.pending.sequence() == batch)) {
    *out = displacedFrom(key, entry);
    return Value();
  }
  return std::move(entry.value);
}

bool Keystore::apply(Frame& frame, uint32_t batch, bool notifyChange, bool takeValue,
                     std::optional<Displaced>* out) {
  bool displaced = false;
  if (!frame.deleted) {
    VessaObject* record = recordOf(frame.value);
    if (record) record->bind(box_, frame.key);  // may throw: then nothing has changed
    if (frame.key.isInt() && frame.key.asInt() > highestIntKey_) {
      highestIntKey_ = frame.key.asInt();
    }
    Store::Node* node = store_.isAfterLast(frame.key) ? nullptr : store_.find(frame.key);
    if (node) {
      displaced = true;
      Entry& entry = node->value;
      VessaObject* oldRecord = recordOf(entry.value);
      // Held here until the record it may be is released.
      Value old = takeDisplaced(frame.key, entry, batch, out);
      entry.value = takeValue ? std::move(frame.value) : frame.value;
      entry.offset = frame.offset;
      entry.length = frame.length;
      entry.pending = PendingBatch(batch);
      if (oldRecord && oldRecord != record) oldRecord->dispose();
    } else {
      store_.insert(frame.key, Entry{takeValue ? std::move(frame.value) : frame.value,
                                     frame.offset, frame.length, PendingBatch(batch)});
    }
  } else if (Store::Node* node = store_.findForRemoval(frame.key)) {
    displaced = true;
    Entry& entry = node->value;
    VessaObject* oldRecord = recordOf(entry.value);
    Value old = takeDisplaced(frame.key, entry, batch, out);
    store_.removeNode(node);
    if (oldRecord) oldRecord->dispose();
  }

  if (displaced) ++deletedEntries_;
  if (notifyChange && (!frame.deleted || displaced)) {
    notify(frame.key, frame.deleted ? Value() : frame.value);
  }
  return displaced;
}

FramePtr Keystore::insert(const FramePtr& frame, bool notifyChange) {
  assert(frame);
  std::optional<Displaced> displaced;
  apply(*frame, 0, notifyChange, /*takeValue=*/false, &displaced);
  return displaced ? displaced->asFrame() : nullptr;
}

void Keystore::load(Frame frame) {
  apply(frame, 0, /*notify=*/false, /*takeValue=*/true, nullptr);
}

void Keystore::restore(const Key& key, const Frame& frame) {
  Entry entry{frame.value, frame.offset, frame.length, PendingBatch()};
  if (Store::Node* node = store_.find(key)) {
    node->value = std::move(entry);
  } else {
    store_.insert(key, std::move(entry));
  }
}

int64_t Keystore::autoIncrement() {
  if (highestIntKey_ >= format::kMaxIntKey) {
    throw VessaError("No integer key left: the highest integer key 4294967295 is in use.");
  }
  return ++highestIntKey_;
}

std::vector<Key> Keystore::presentKeys(std::vector<Key> keys) const {
  const KeyComparator compare;
  bool ascending = true;
  for (size_t i = 1; i < keys.size() && ascending; ++i) {
    ascending = compare(keys[i - 1], keys[i]) < 0;
  }
  Store::Finger finger;
  size_t kept = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const bool present =
        ascending ? store_.findAlong(keys[i], finger) != nullptr : store_.find(keys[i]) != nullptr;
    if (!present) continue;
    if (kept != i) keys[kept] = std::move(keys[i]);
    ++kept;
  }
  keys.resize(kept);
  return keys;
}

const Keystore::Entry* Keystore::get(const Key& key) const {
  auto* node = store_.find(key);
  return node ? &node->value : nullptr;
}

const Keystore::Entry* Keystore::getAt(size_t index) const { return &store_.at(index).value; }

std::vector<Value> Keystore::getValues() const {
  std::vector<Value> out;
  out.reserve(store_.length());
  for (const auto& node : store_) out.push_back(node.value.value);
  return out;
}

std::vector<Key> Keystore::keys() const {
  std::vector<Key> out;
  out.reserve(store_.length());
  for (const auto& node : store_) out.push_back(node.key);
  return out;
}

void Keystore::checkBatch(const std::vector<FramePtr>& frames) const {
  // Flat: one allocation for the whole batch.
  tsl::robin_map<const VessaObject*, const Key*> keyOfRecord;
  for (const auto& f : frames) {
    assert(f);
    validateKey(f->key);
    if (f->deleted) continue;
    const VessaObject* record = recordOf(f->value);
    if (!record) continue;
    record->checkBindable(box_, f->key);
    if (keyOfRecord.empty()) keyOfRecord.reserve(frames.size());
    auto [it, fresh] = keyOfRecord.emplace(record, &f->key);
    if (!fresh && !(*it->second == f->key)) {
      throw VessaError(
          "The same instance of an VessaObject cannot be stored with two different keys (\"" +
          it->second->toString() + "\" and \"" + f->key.toString() + "\").");
    }
  }
}

bool Keystore::beginTransaction(const std::vector<FramePtr>& frames) {
  checkBatch(frames);
  KeyTransaction t;
  t.sequence = nextBatchNumber();
  // Only the first change of a key in the batch displaces an entry from
  // before the batch; later ones displace the batch's own entry (marked with
  // its number), which a failed write must not bring back.
  // Sized once: growing by doubling touches fresh memory twice over, and
  // on a large batch those first touches cost more than the work itself.
  // Untouched capacity costs nothing.
  t.displaced().reserve(frames.size());
  if (channel_ && !closed_) channel_->expect(frames.size());
  std::optional<Displaced> displaced;
  for (size_t i = 0; i < frames.size(); ++i) {
    const FramePtr& f = frames[i];
    if (i + kPrefetchAhead < frames.size()) store_.prefetch(frames[i + kPrefetchAhead]->key);
    if (!f->deleted) t.puts = true;
    apply(*f, t.sequence, /*notify=*/true, /*takeValue=*/false, &displaced);
    if (displaced) {
      t.addDisplaced(std::move(*displaced));
      displaced.reset();
    }
  }
  if (t.empty()) return false;
  t.frames = frames;
  transactions_.push_back(std::move(t));
  return true;
}

bool Keystore::beginDeletions(std::vector<FramePtr>& frames) {
  checkBatch(frames);
  KeyTransaction t;
  t.sequence = nextBatchNumber();
  t.displaced().reserve(frames.size());
  if (channel_ && !closed_) channel_->expect(frames.size());
  std::optional<Displaced> displaced;
  size_t kept = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    assert(frames[i]->deleted);
    if (i + kPrefetchAhead < frames.size()) store_.prefetch(frames[i + kPrefetchAhead]->key);
    // A key deleted twice displaces nothing the second time.
    if (!apply(*frames[i], t.sequence, /*notify=*/true, /*takeValue=*/false, &displaced)) continue;
    if (displaced) {
      t.addDisplaced(std::move(*displaced));
      displaced.reset();
    }
    if (kept != i) frames[kept] = std::move(frames[i]);
    ++kept;
  }
  frames.resize(kept);
  if (t.empty()) return false;
  t.frames = frames;
  transactions_.push_back(std::move(t));
  return true;
}

void Keystore::commitTransaction() {
  assert(!transactions_.empty());
  if (transactions_.empty()) return;
  // The batch's frames now have their place in the file: entries that still
  // hold them take it over. Backwards, so that a key the batch stored twice
  // takes the place of its last frame.
  const KeyTransaction& t = transactions_.front();
  for (auto it = t.frames.rbegin(); it != t.frames.rend(); ++it) {
    if (size_t(t.frames.rend() - it) > kPrefetchAhead) store_.prefetch((*(it + ptrdiff_t(kPrefetchAhead)))->key);
    const Frame& f = **it;
    if (f.deleted) continue;
    Store::Node* node = store_.find(f.key);
    if (!node || node->value.pending.sequence() != t.sequence) continue;
    node->value.offset = f.offset;
    node->value.length = f.length;
    node->value.pending = PendingBatch();
  }
  transactions_.pop_front();
}

std::vector<FramePtr> Keystore::framesToReadBack() {
  std::vector<FramePtr> out;
  if (transactions_.empty()) return out;
  for (Displaced& d : transactions_.front().displaced()) {
    if (d.dropped) continue;
    if (d.currentOffset() >= 0 && d.currentLength() && canChangeInPlace(d.currentValue())) {
      out.push_back(d.asFrame());
    }
  }
  return out;
}

void Keystore::cancelTransaction(const ReadBack& readBack) {
  assert(!transactions_.empty());
  if (transactions_.empty()) return;
  KeyTransaction failed = std::move(transactions_.front());
  transactions_.pop_front();

  // The first pending batch that mentions a key decides what happens to it.
  auto firstMentioning = [&](const Key& key) -> KeyTransaction* {
    for (auto& t : transactions_) {
      if (t.mentions(key)) return &t;
    }
    return nullptr;
  };

  // 1. Entries the failed batch displaced: the next batch owning the key
  //    takes over the entry from before (so that its own failure brings that
  //    entry back); with no such batch the entry returns to the store now.
  for (Displaced& displaced : failed.displaced()) {
    if (displaced.dropped) continue;
    const Key& key = displaced.key;
    FramePtr before = displaced.asFrame();
    if (const auto fresh = readBack.find(before.get()); fresh != readBack.end()) {
      before = fresh->second;
    }
    if (KeyTransaction* owner = firstMentioning(key)) {
      owner->setDisplaced(key, before);
      continue;
    }
    Value current;
    bool hadCurrent = false;
    if (const Entry* entry = get(key)) {
      current = entry->value;
      hadCurrent = true;
    }
    restore(key, *before);
    VessaObject* record = recordOf(before->value);
    // The failed batch's record is no longer the key's value.
    if (hadCurrent && (!record || recordOf(current) != record)) {
      releaseIfBoundTo(current, box_, key);
    }
    // The record was disposed when displaced (or is new, read back); bind it
    // so that it can save itself. It may have been stored elsewhere since:
    // then leave it. A closed box binds nothing: its records let go of it.
    if (record && !closed_) {
      try {
        record->bind(box_, key);
      } catch (const VessaError&) {
      }
    }
    notify(key, before->value);
  }

  // 2. Keys the failed batch added.
  std::unordered_set<Key, KeyHash> done;
  for (const FramePtr& f : failed.frames) {
    if (f->deleted) continue;
    const Key& key = f->key;
    if (!done.insert(key).second) continue;
    const bool override = failed.displaces(key);
    if (KeyTransaction* owner = firstMentioning(key)) {
      // The key did not exist before the failed batch: a later batch that
      // displaced the failed batch's frame displaced nothing real.
      if (!override && owner->displaces(key)) owner->removeDisplaced(key);
      continue;
    }
    if (override) continue;
    if (Store::Node* node = store_.find(key)) {
      Value removed = std::move(node->value.value);
      store_.removeNode(node);
      releaseIfBoundTo(removed, box_, key);
      notify(key, Value());
    }
  }

  // No entry may wait any longer for a frame of the failed batch.
  for (const FramePtr& f : failed.frames) {
    if (f->deleted) continue;
    Store::Node* node = store_.find(f->key);
    if (node && node->value.pending.sequence() == failed.sequence) {
      node->value.pending = PendingBatch();
    }
  }
}

std::vector<FrameRange> Keystore::liveRanges() const {
  std::vector<FrameRange> out;
  out.reserve(store_.length());
  // In memory order, not key order: for a box read from its file that is
  // file order too, and each step is not a dependent load.
  store_.forEachInMemoryOrder([&out](const Store::Node& node) {
    const Entry& e = node.value;
    if (e.offset >= 0 && e.length) out.push_back({static_cast<uint64_t>(e.offset), *e.length});
  });
  for (const auto& t : transactions_) {
    for (const Displaced& d : t.displaced()) {
      if (d.dropped) continue;
      if (d.currentOffset() >= 0 && d.currentLength()) {
        out.push_back({static_cast<uint64_t>(d.currentOffset()), *d.currentLength()});
      }
    }
  }
  return out;
}

void Keystore::renumber(const OffsetMap& moved) {
  store_.forEachInMemoryOrder([&moved](Store::Node& node) {
    Entry& e = node.value;
    if (e.offset >= 0) e.offset = moved.newOffset(e.offset);
  });
  // Pending batches: the entries they displaced, and their own frames
  // (written ones only; the others land in the new file later). A frame
  // object can be both, so each moves once.
  std::unordered_set<const Frame*> seen;
  auto move = [&](const FramePtr& frame) {
    if (frame->offset >= 0 && seen.insert(frame.get()).second) {
      frame->offset = moved.newOffset(frame->offset);
    }
  };
  for (auto& t : transactions_) {
    for (Displaced& d : t.displaced()) {
      if (d.frame) {
        move(d.frame);
      } else if (d.offset >= 0) {
        d.offset = moved.newOffset(d.offset);
      }
    }
    for (const FramePtr& frame : t.frames) move(frame);
  }
}

void Keystore::close() {
  if (closed_) return;
  closed_ = true;
  if (channel_) channel_->close();
  releaseRecords();
}

void Keystore::releaseRecords() {
  // Records outlive their box and keep only a plain pointer to it: each one
  // forgets the box now, so that a later save fails instead of reaching a
  // box that is gone. Lists of these records keep their keys first.
  std::vector<VessaObject*> records;
  std::unordered_set<VessaList*> lists;
  store_.forEachInMemoryOrder([&](const Store::Node& node) {
    VessaObject* record = recordOf(node.value.value);
    if (!record || record->box() != box_) return;
    records.push_back(record);
    for (VessaList* list : record->linkedLists()) lists.insert(list);
  });
  for (VessaList* list : lists) list->boxClosing();
  for (VessaObject* record : records) record->dispose();
}

}  // namespace vessa
