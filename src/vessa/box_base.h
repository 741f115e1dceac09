#pragma once
// The part of an open box that does not depend on its value type: name,
// owner, open flag, key index, file backend, events and the write batches.
// Box<E> (box.h) is the typed face over it.
//
// Everything runs on the GUI thread. A write batch changes the key index and
// queues its events at once, when the call is made; the returned task
// completes once the batch is durable in the file, or fails after the key
// index was restored (as far as no later batch owns the same keys).

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <QObject>

#include <qcorotask.h>

#include "binary_writer_impl.h"
#include "compaction_strategy.h"
#include "frame.h"
#include "key.h"
#include "value.h"

namespace vessa {

class BoxListenable;
class BoxWatcher;
class ChangeChannel;
class Keystore;
class StorageBackendVm;
class TypeRegistry;
class VessaImpl;
class VessaObject;

class BoxBase : public std::enable_shared_from_this<BoxBase> {
 public:
  BoxBase(std::string name, VessaImpl* owner, std::shared_ptr<StorageBackendVm> backend,
          std::type_index valueType, std::string valueTypeName);
  virtual ~BoxBase();
  BoxBase(const BoxBase&) = delete;
  BoxBase& operator=(const BoxBase&) = delete;

  // The lower-cased name.
  const std::string& name() const { return name_; }
  bool isOpen() const { return open_; }
  VessaImpl* owner() const { return owner_; }

  // The value type the box was opened with, and its text ("Box<Type>").
  std::type_index valueType() const { return valueType_; }
  std::string typeText() const { return "Box<" + valueTypeName_ + ">"; }

  size_t length() const;
  bool isEmpty() const { return length() == 0; }
  std::vector<Key> keys() const;
  bool containsKey(const Key& key) const;

  // The stored value of a key (null when absent or stored as null), or at a
  // position in key order (RangeError outside).
  Value getValue(const Key& key) const;
  Value getValueAt(size_t index) const;
  std::vector<Value> valuesUntyped() const;

  // Write batches over untyped values; see the class comment.
  QCoro::Task<void> putAllValues(std::vector<std::pair<Key, Value>> entries);
  QCoro::Task<void> deleteAllKeys(std::vector<Key> keys);
  // Stores a bound record again under its key (VessaObject::save).
  QCoro::Task<void> putRecord(const VessaObject& record);

  // A new subscription to the change events: it receives every change made
  // from now on, delivered after the caller returns to the event loop, and
  // closed() once the box closes. The box owns it; delete it to end the
  // subscription early.
  BoxWatcher* watch();
  BoxListenable* listenable();

  // Rewrites the file without obsolete frames; nothing to do when no entry
  // was replaced or removed since the last compaction.
  QCoro::Task<void> compact();
  // Closes the box after all its pending file work; the name can be opened
  // again afterwards. Closing a closed box does nothing.
  QCoro::Task<void> close();

  // ---- Engine internals ----
  QCoro::Task<void> initialize(const TypeRegistry& registry);
  // Closes without waiting, for an opening that failed half-way.
  void closeNow();
  Keystore& keystore() { return *keystore_; }
  const Keystore& keystore() const { return *keystore_; }
  StorageBackendVm& backend() { return *backend_; }
  void setCompactionStrategy(CompactionStrategy strategy) { strategy_ = std::move(strategy); }

 protected:
  // VessaError "Box has already been closed." when closed.
  void checkOpen() const;

 private:
  QCoro::Task<void> writeBatch(std::vector<FramePtr> frames);
  // The file work of a batch already applied to the key index.
  QCoro::Task<void> writeApplied(std::vector<FramePtr> frames, BinaryWriterImpl::Encoded encoded);
  QCoro::Task<void> settleOldestBatch(std::exception_ptr error);

  std::string name_;
  VessaImpl* owner_;
  bool open_ = true;
  std::shared_ptr<StorageBackendVm> backend_;
  std::type_index valueType_;
  std::string valueTypeName_;
  BoxWatcher* subscribe();

  // Parent of the subscriptions; declared before the keystore, whose channel
  // refers to them, so that it is destroyed after it.
  std::unique_ptr<QObject> watchers_;
  ChangeChannel* channel_ = nullptr;  // owned by the keystore
  std::unique_ptr<BoxListenable> listenable_;
  std::shared_ptr<Keystore> keystore_;
  CompactionStrategy strategy_ = defaultCompactionStrategy;
};

}  // namespace vessa
