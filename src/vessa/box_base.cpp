#include "box_base.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

#include "box.h"
#include "errors.h"
#include "keystore.h"
#include "read_write_sync.h"
#include "storage_backend_vm.h"
#include "vessa_impl.h"
#include "vessa_object.h"

namespace vessa {
namespace {

// Turns the key index's change calls into queued emissions of the box's
// subscriptions (BoxWatcher), so listeners never run inside the call that
// changed the box. Events wait in a list that one posted call delivers in
// order: a batch of 50,000 deletions posts one call, not 50,000 (each post
// allocates and wakes the event loop, which was two thirds of a large
// batch's cost). Every event carries a sequence number and every
// subscription the number of the first event it may see, so a subscription
// made while events are still waiting does not receive them. Qt delivers
// posted calls in order and close() posts after the pending delivery, so
// closed() comes after the last event.
class QueuedChangeChannel final : public ChangeChannel {
 public:
  // context: where deliveries run; none runs once it is gone. listenable:
  // told of every event, before the subscriptions.
  QueuedChangeChannel(QObject* context, BoxListenable* listenable)
      : context_(context), state_(std::make_shared<State>()) {
    state_->listenable = listenable;
  }

  void subscribe(BoxWatcher* watcher) {
    state_->subscribers.push_back({watcher, state_->nextSequence});
  }

  void send(const Key& key, const Value& value) override {
    State& state = *state_;
    const bool deliveryPosted = !state.pending.empty();
    if (!deliveryPosted) state.firstPending = state.nextSequence;
    state.pending.push_back(BoxEvent{key, value});
    ++state.nextSequence;
    if (deliveryPosted) return;
    QMetaObject::invokeMethod(
        context_.data(), [state = state_] { deliver(*state); }, Qt::QueuedConnection);
  }

  void expect(size_t count) override {
    state_->pending.reserve(state_->pending.size() + count);
  }

  void close() override {
    std::vector<QPointer<BoxWatcher>> watchers;
    for (const Subscriber& s : state_->subscribers) watchers.push_back(s.watcher);
    QMetaObject::invokeMethod(
        context_.data(),
        [watchers = std::move(watchers)] {
          for (const auto& watcher : watchers) {
            if (watcher) emit watcher->closed();
          }
        },
        Qt::QueuedConnection);
  }

 private:
  struct Subscriber {
    QPointer<BoxWatcher> watcher;
    uint64_t since;  // the first sequence number it sees
  };
  // Shared with the posted delivery, which may outlive the channel.
  struct State {
    std::vector<BoxEvent> pending;
    uint64_t firstPending = 0;  // sequence number of pending[0]
    uint64_t nextSequence = 0;
    std::vector<Subscriber> subscribers;
    QPointer<BoxListenable> listenable;
  };

  static void deliver(State& state) {
    // Deleted subscriptions leave here, before the list is walked: a
    // listener may subscribe while it is, and indices must stay put.
    auto& subs = state.subscribers;
    subs.erase(
        std::remove_if(subs.begin(), subs.end(), [](const Subscriber& s) { return !s.watcher; }),
        subs.end());
    // Taken whole first: a listener that changes the box again queues its
    // events for a delivery of their own, after these.
    std::vector<BoxEvent> events;
    events.swap(state.pending);
    const uint64_t first = state.firstPending;
    for (size_t i = 0; i < events.size(); ++i) {
      // A signal nobody listens to is not emitted: a burst of 50,000 events
      // would pay for each emission.
      if (state.listenable && state.listenable->isListened()) emit state.listenable->changed();
      // By index: a listener may subscribe (and so grow the list) meanwhile;
      // such a subscription starts after these events anyway.
      for (size_t j = 0; j < state.subscribers.size(); ++j) {
        const Subscriber s = state.subscribers[j];
        if (s.watcher && s.since <= first + i && s.watcher->isListened()) {
          emit s.watcher->event(events[i]);
        }
      }
    }
    // The list keeps its capacity for the next burst.
    events.clear();
    if (state.pending.empty()) state.pending.swap(events);
  }

  QPointer<QObject> context_;
  std::shared_ptr<State> state_;
};

// The frames of one batch in one block: each FramePtr shares the block, so a
// batch of 50,000 deletions makes one allocation rather than 50,000.
std::vector<FramePtr> inOneBlock(std::vector<Frame> frames) {
  auto block = std::make_shared<std::vector<Frame>>(std::move(frames));
  std::vector<FramePtr> out;
  out.reserve(block->size());
  for (Frame& f : *block) out.emplace_back(block, &f);
  return out;
}

}  // namespace

BoxBase::BoxBase(std::string name, VessaImpl* owner, std::shared_ptr<StorageBackendVm> backend,
                 std::type_index valueType, std::string valueTypeName)
    : name_(std::move(name)),
      owner_(owner),
      backend_(std::move(backend)),
      valueType_(valueType),
      valueTypeName_(std::move(valueTypeName)),
      watchers_(std::make_unique<QObject>()),
      listenable_(std::make_unique<BoxListenable>(this)) {
  qRegisterMetaType<vessa::BoxEvent>();
  auto channel = std::make_shared<QueuedChangeChannel>(watchers_.get(), listenable_.get());
  channel_ = channel.get();
  keystore_ = std::make_shared<Keystore>(this, std::move(channel));
}

BoxWatcher* BoxBase::subscribe() {
  auto* watcher = new BoxWatcher(watchers_.get());
  static_cast<QueuedChangeChannel*>(channel_)->subscribe(watcher);
  return watcher;
}

BoxBase::~BoxBase() {
  // A box dropped without closing still lets go of its records.
  if (open_ && keystore_) keystore_->close();
}

void BoxBase::checkOpen() const {
  if (!open_) throw BoxClosedError();
}

size_t BoxBase::length() const {
  checkOpen();
  return keystore_->length();
}

std::vector<Key> BoxBase::keys() const {
  checkOpen();
  return keystore_->keys();
}

bool BoxBase::containsKey(const Key& key) const {
  checkOpen();
  return keystore_->containsKey(key);
}

Value BoxBase::getValue(const Key& key) const {
  checkOpen();
  const Keystore::Entry* frame = keystore_->get(key);
  return frame ? frame->value : Value();
}

Value BoxBase::getValueAt(size_t index) const {
  checkOpen();
  return keystore_->getAt(index)->value;
}

std::vector<Value> BoxBase::valuesUntyped() const {
  checkOpen();
  return keystore_->getValues();
}

BoxWatcher* BoxBase::watch() {
  checkOpen();
  return subscribe();
}

BoxListenable* BoxBase::listenable() { return listenable_.get(); }

QCoro::Task<void> BoxBase::initialize(const TypeRegistry& registry) {
  co_await backend_->initialize(registry, *keystore_);
}

QCoro::Task<void> BoxBase::putAllValues(std::vector<std::pair<Key, Value>> entries) {
  std::vector<Frame> frames;
  frames.reserve(entries.size());
  for (auto& [key, value] : entries) frames.emplace_back(std::move(key), std::move(value));
  co_await writeBatch(inOneBlock(std::move(frames)));
}

QCoro::Task<void> BoxBase::deleteAllKeys(std::vector<Key> keys) {
  checkOpen();
  std::vector<Frame> frames;
  frames.reserve(keys.size());
  for (auto& key : keys) frames.push_back(Frame::deletion(std::move(key)));
  std::vector<FramePtr> batch = inOneBlock(std::move(frames));
  // Applied first, encoded after: only the deletions of keys the box holds
  // stay in the batch, and each key is found once. Deletions of valid keys
  // always encode (the keys are checked before anything changes).
  if (!keystore_->beginDeletions(batch)) co_return;
  BinaryWriterImpl::Encoded encoded = backend_->encode(batch);
  co_await writeApplied(std::move(batch), std::move(encoded));
}

QCoro::Task<void> BoxBase::putRecord(const VessaObject& record) {
  checkOpen();
  const auto key = record.key();
  const Keystore::Entry* frame = key ? keystore_->get(*key) : nullptr;
  if (!frame || frame->value.kind() != Value::Kind::Object || frame->value.asObject().get() != &record) {
    throw VessaError("This object is currently not in a box.");
  }
  std::vector<std::pair<Key, Value>> entries;
  entries.emplace_back(*key, frame->value);
  co_await putAllValues(std::move(entries));
}

QCoro::Task<void> BoxBase::writeBatch(std::vector<FramePtr> frames) {
  checkOpen();
  if (frames.empty()) co_return;
  // Encoded first: a key or value the format cannot store refuses the whole
  // batch before the key index changes or any event is queued. These bytes
  // are the ones appended.
  BinaryWriterImpl::Encoded encoded = backend_->encode(frames);
  // Applies the batch to the key index and queues its events; refuses the
  // whole batch, changing nothing, for a record it cannot take.
  if (!keystore_->beginTransaction(frames)) co_return;
  co_await writeApplied(std::move(frames), std::move(encoded));
}

QCoro::Task<void> BoxBase::writeApplied(std::vector<FramePtr> frames,
                                        BinaryWriterImpl::Encoded encoded) {
  auto self = shared_from_this();
  co_await backend_->writeFrames(
      std::move(frames), std::move(encoded),
      [self](std::exception_ptr error) { return self->settleOldestBatch(error); });

  if (open_ && strategy_(keystore_->length(), keystore_->deletedEntries())) co_await compact();
}

QCoro::Task<void> BoxBase::settleOldestBatch(std::exception_ptr error) {
  if (!error) {
    keystore_->commitTransaction();
    co_return;
  }
  // Records and lists may have been changed in place before they were
  // saved: what the batch displaced is read again from the file, so that
  // memory ends equal to the file.
  Keystore::ReadBack readBack;
  std::vector<FramePtr> stale = keystore_->framesToReadBack();
  if (!stale.empty() && !keystore_->isClosed())
    readBack = co_await backend_->readBack(std::move(stale));
  keystore_->cancelTransaction(readBack);
}

QCoro::Task<void> BoxBase::compact() {
  checkOpen();
  if (keystore_->deletedEntries() == 0) co_return;
  auto self = shared_from_this();
  // Frames that pending batches displaced stay too: a batch that fails
  // after the compaction puts them back into the key index.
  co_await backend_->compact([self] { return self->keystore_->liveRanges(); },
                             [self](const OffsetMap& moved) { self->keystore_->renumber(moved); });
  keystore_->resetDeletedEntries();
}

QCoro::Task<void> BoxBase::close() {
  if (!open_) co_return;
  open_ = false;
  auto self = shared_from_this();
  keystore_->close();
  auto released = std::make_shared<Completion>();
  struct Release {
    std::shared_ptr<Completion> completion;
    ~Release() { completion->complete(); }
  } release{released};
  if (owner_) owner_->forgetBox(name_, this, released);
  co_await backend_->close();
}

void BoxBase::closeNow() {
  if (open_) {
    open_ = false;
    keystore_->close();
  }
  backend_->closeNow();
}

}  // namespace vessa
