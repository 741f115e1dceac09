#include "keystore.h"

#include <algorithm>
#include <utility>
#include <unordered_set>

#include "errors.h"
#include "format.h"
#include "vessa_object.h"

namespace vessa {
namespace {

VessaObject* recordOf(const Value& value) {
  if (value.kind() != Value::Kind::Object) return nullptr;
  return dynamic_cast<VessaObject*>(value.asObject().get());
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

bool mentionsAsAdded(const KeyTransaction& t, const Key& key) {
  return std::find(t.added.begin(), t.added.end(), key) != t.added.end();
}

}  // namespace

// ---- KeyTransaction ----

const FramePtr* KeyTransaction::displacedFrame(const Key& key) const {
  auto it = displaced_.find(key);
  return it == displaced_.end() ? nullptr : &it->second.second;
}

void KeyTransaction::setDisplaced(const Key& key, FramePtr frame) {
  auto it = displaced_.find(key);
  if (it != displaced_.end()) {
    it->second.second = std::move(frame);
  } else {
    displaced_.emplace(key, std::make_pair(nextRank_++, std::move(frame)));
  }
}

void KeyTransaction::recordDisplacedOnce(const Key& key, FramePtr frame) {
  if (!displaces(key)) displaced_.emplace(key, std::make_pair(nextRank_++, std::move(frame)));
}

void KeyTransaction::removeDisplaced(const Key& key) { displaced_.erase(key); }

std::vector<std::pair<Key, FramePtr>> KeyTransaction::displacedInOrder() const {
  std::vector<std::pair<size_t, std::pair<Key, FramePtr>>> ranked;
  ranked.reserve(displaced_.size());
  for (const auto& [k, entry] : displaced_) ranked.push_back({entry.first, {k, entry.second}});
  std::sort(ranked.begin(), ranked.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<Key, FramePtr>> out;
  out.reserve(ranked.size());
  for (auto& r : ranked) out.push_back(std::move(r.second));
  return out;
}

// ---- Keystore ----

Keystore::Keystore(BoxBase* box, std::shared_ptr<ChangeChannel> channel, std::function<bool()> coin)
    : box_(box), channel_(std::move(channel)), store_(KeyComparator(), std::move(coin)) {}

Keystore::~Keystore() = default;

void Keystore::notify(const Key& key, const Value& value) {
  if (channel_ && !closed_) channel_->send(key, value);
}

FramePtr Keystore::frameOf(const Key& key, const Entry& entry) const {
  if (entry.pending) {
    if (auto it = pendingFrames_.find(key); it != pendingFrames_.end()) return it->second;
  }
  return std::make_shared<Frame>(key, entry.value, entry.length.toOptional(), entry.offset);
}

Keystore::Applied Keystore::apply(Frame& frame, const FramePtr* batchFrame, bool notifyChange,
                                  bool wantDisplaced, bool takeValue) {
  Applied applied;
  VessaObject* record = nullptr;
  VessaObject* oldRecord = nullptr;
  if (!frame.deleted) {
    record = recordOf(frame.value);
    if (record) record->bind(box_, frame.key);  // may throw: then nothing has changed
    if (frame.key.isInt() && frame.key.asInt() > highestIntKey_) {
      highestIntKey_ = frame.key.asInt();
    }
    Entry entry{takeValue ? std::move(frame.value) : frame.value, frame.offset, frame.length,
                batchFrame != nullptr};
    if (Store::Node* node = store_.find(frame.key)) {
      applied.displaced = true;
      if (wantDisplaced) applied.frame = frameOf(frame.key, node->value);
      // Held here until the record it may be is released.
      const Value old = std::exchange(node->value, std::move(entry)).value;
      oldRecord = recordOf(old);
      if (oldRecord && oldRecord != record) oldRecord->dispose();
    } else {
      store_.insert(frame.key, std::move(entry));
    }
    if (batchFrame) {
      pendingFrames_[frame.key] = *batchFrame;
    } else if (!pendingFrames_.empty()) {
      pendingFrames_.erase(frame.key);
    }
  } else if (Store::Node* node = store_.find(frame.key)) {
    applied.displaced = true;
    if (wantDisplaced) applied.frame = frameOf(frame.key, node->value);
    if (node->value.pending) pendingFrames_.erase(frame.key);
    auto removed = store_.remove(frame.key);
    oldRecord = recordOf(removed->value);
    if (oldRecord) oldRecord->dispose();
  }

  if (applied.displaced) ++deletedEntries_;
  if (notifyChange && (!frame.deleted || applied.displaced)) {
    notify(frame.key, frame.deleted ? Value() : frame.value);
  }
  return applied;
}

FramePtr Keystore::insert(const FramePtr& frame, bool notifyChange) {
  assert(frame);
  return apply(*frame, nullptr, notifyChange, /*wantDisplaced=*/true, /*takeValue=*/false).frame;
}

void Keystore::load(Frame frame) {
  apply(frame, nullptr, /*notify=*/false, /*wantDisplaced=*/false, /*takeValue=*/true);
}

void Keystore::restore(const Key& key, const FramePtr& frame) {
  Entry entry{frame->value, frame->offset, frame->length, false};
  if (Store::Node* node = store_.find(key)) {
    node->value = std::move(entry);
  } else {
    store_.insert(key, std::move(entry));
  }
  pendingFrames_.erase(key);
}

int64_t Keystore::autoIncrement() {
  if (highestIntKey_ >= format::kMaxIntKey) {
    throw VessaError("No integer key left: the highest integer key 4294967295 is in use.");
  }
  return ++highestIntKey_;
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
  std::unordered_map<const VessaObject*, const Key*> keyOfRecord;
  keyOfRecord.reserve(frames.size());
  for (const auto& f : frames) {
    assert(f);
    validateKey(f->key);
    if (f->deleted) continue;
    const VessaObject* record = recordOf(f->value);
    if (!record) continue;
    record->checkBindable(box_, f->key);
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
  // Only the first change of a key in the batch displaces a frame from before
  // the batch; later ones displace the batch's own frames, which a failed
  // write must not bring back.
  std::unordered_set<Key, KeyHash> touched;
  touched.reserve(frames.size());
  t.added.reserve(frames.size());
  for (const auto& f : frames) {
    if (!f->deleted) t.added.push_back(f->key);
    const bool firstTouch = touched.insert(f->key).second;
    Applied applied = apply(*f, f->deleted ? nullptr : &f, /*notify=*/true, firstTouch,
                            /*takeValue=*/false);
    if (applied.frame && firstTouch) t.recordDisplacedOnce(f->key, std::move(applied.frame));
  }
  if (t.empty()) return false;
  t.frames = frames;
  transactions_.push_back(std::move(t));
  return true;
}

void Keystore::commitTransaction() {
  assert(!transactions_.empty());
  if (transactions_.empty()) return;
  // The batch's frames now have their place in the file: entries that still
  // hold them take it over and let go of the frame objects.
  for (const FramePtr& f : transactions_.front().frames) {
    auto it = pendingFrames_.find(f->key);
    if (it == pendingFrames_.end() || it->second != f) continue;
    if (Store::Node* node = store_.find(f->key)) {
      node->value.offset = f->offset;
      node->value.length = f->length;
      node->value.pending = false;
    }
    pendingFrames_.erase(it);
  }
  transactions_.pop_front();
}

std::vector<FramePtr> Keystore::framesToReadBack() const {
  std::vector<FramePtr> out;
  if (transactions_.empty()) return out;
  for (auto& [key, frame] : transactions_.front().displacedInOrder()) {
    if (frame->offset >= 0 && frame->length && canChangeInPlace(frame->value)) out.push_back(frame);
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
      if (t.displaces(key) || mentionsAsAdded(t, key)) return &t;
    }
    return nullptr;
  };

  // 1. Frames the failed batch displaced: the next batch owning the key takes
  //    over the frame from before (so that its own failure brings that frame
  //    back); with no such batch the frame returns to the store now.
  for (auto& [key, displaced] : failed.displacedInOrder()) {
    FramePtr before = displaced;
    if (const auto fresh = readBack.find(displaced.get()); fresh != readBack.end()) {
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
    restore(key, before);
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
  for (const auto& key : failed.added) {
    if (!done.insert(key).second) continue;
    const bool override = failed.displaces(key);
    if (KeyTransaction* owner = firstMentioning(key)) {
      // The key did not exist before the failed batch: a later batch that
      // displaced the failed batch's frame displaced nothing real.
      if (!override && owner->displaces(key)) owner->removeDisplaced(key);
      continue;
    }
    if (override) continue;
    pendingFrames_.erase(key);
    if (auto removed = store_.remove(key)) {
      releaseIfBoundTo(removed->value, box_, key);
      notify(key, Value());
    }
  }

  // No entry may wait any longer for a frame of the failed batch.
  for (const FramePtr& f : failed.frames) {
    auto it = pendingFrames_.find(f->key);
    if (it == pendingFrames_.end() || it->second != f) continue;
    if (Store::Node* node = store_.find(f->key)) node->value.pending = false;
    pendingFrames_.erase(it);
  }
}

std::vector<FrameRange> Keystore::liveRanges() const {
  std::vector<FrameRange> out;
  out.reserve(store_.length());
  for (const auto& node : store_) {
    const Entry& e = node.value;
    if (e.offset >= 0 && e.length) out.push_back({static_cast<uint64_t>(e.offset), *e.length});
  }
  for (const auto& t : transactions_) {
    for (auto& [key, frame] : t.displacedInOrder()) {
      if (frame->offset >= 0 && frame->length) {
        out.push_back({static_cast<uint64_t>(frame->offset), *frame->length});
      }
    }
  }
  return out;
}

void Keystore::renumber(const OffsetMap& moved) {
  for (auto& node : store_) {
    Entry& e = node.value;
    if (e.offset >= 0) e.offset = moved.newOffset(e.offset);
  }
  // Frame objects of pending batches: the frames they displaced, and their
  // own frames (written ones only; the others land in the new file later).
  std::unordered_set<const Frame*> seen;
  auto move = [&](const FramePtr& frame) {
    if (frame->offset >= 0 && seen.insert(frame.get()).second) {
      frame->offset = moved.newOffset(frame->offset);
    }
  };
  for (auto& t : transactions_) {
    for (auto& [key, frame] : t.displacedInOrder()) move(frame);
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
  for (const auto& node : store_) {
    VessaObject* record = recordOf(node.value.value);
    if (!record || record->box() != box_) continue;
    records.push_back(record);
    for (VessaList* list : record->linkedLists()) lists.insert(list);
  }
  for (VessaList* list : lists) list->boxClosing();
  for (VessaObject* record : records) record->dispose();
}

}  // namespace vessa
