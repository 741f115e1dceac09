#pragma once
// The typed face of an open box (Box<E>), its change events (BoxEvent,
// BoxWatcher) and its QML-friendly change notifier (BoxListenable).
//
// E is a record type (derived from VessaObject), any Object-derived type
// handled by a registered codec, or vessa::Value for a box of untyped values.
// Reads are immediate; writes return tasks (see BoxBase).

#include <QMetaMethod>
#include <QMetaType>
#include <QObject>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <qcorotask.h>

#include "box_base.h"
#include "errors.h"
#include "key.h"
#include "keystore.h"
#include "value.h"

namespace vessa {

// One change of an entry: the key and its new value (null after a deletion).
struct BoxEvent {
  Key key;
  Value value;
  bool operator==(const BoxEvent& o) const { return key == o.key && value == o.value; }
};

// One subscription to the change stream of a box (BoxBase::watch()). Events
// are queued when the key index changes and delivered after the current call
// has returned to the event loop, to the subscriptions that existed when they
// were queued; closed() follows the last event once the box is closed.
class BoxWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Whether anything is connected to event().
  bool isListened() const {
    static const QMetaMethod signal = QMetaMethod::fromSignal(&BoxWatcher::event);
    return isSignalConnected(signal);
  }
 signals:
  // Named like QObject::event(QEvent*) on purpose; it does not override it,
  // and &BoxWatcher::event stays unambiguous for connect().
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  void event(const vessa::BoxEvent& event);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
  void closed();
};

// Fires changed() after every change of the box, for views that rebuild
// from the box rather than follow single events.
class BoxListenable : public QObject {
  Q_OBJECT
 public:
  explicit BoxListenable(BoxBase* box, QObject* parent = nullptr) : QObject(parent), box_(box) {}
  BoxBase* box() const { return box_; }
  // Whether anything is connected to changed().
  bool isListened() const {
    static const QMetaMethod signal = QMetaMethod::fromSignal(&BoxListenable::changed);
    return isSignalConnected(signal);
  }
 signals:
  void changed();

 private:
  BoxBase* box_;
};

// How values of E travel in and out of untyped Values.
template <class E>
struct BoxValueTraits {
  static_assert(std::is_base_of_v<Object, E>, "a box holds Objects or vessa::Value");
  static Value toValue(const std::shared_ptr<E>& v) {
    return v ? Value(std::shared_ptr<Object>(v)) : Value();
  }
  static std::shared_ptr<E> fromValue(const Value& v) { return v.as<E>(); }
};

template <>
struct BoxValueTraits<Value> {
  static Value toValue(const std::shared_ptr<Value>& v) { return v ? *v : Value(); }
  static std::shared_ptr<Value> fromValue(const Value& v) { return std::make_shared<Value>(v); }
};

// The readable name of E for messages, without namespaces.
template <class E>
std::string boxValueTypeName() {
  std::string name = demangledTypeName(typeid(E));
  const auto bracket = name.find('<');
  const auto cut = name.rfind("::", bracket);
  if (cut != std::string::npos) name = name.substr(cut + 2);
  return name;
}

template <class E>
class Box : public BoxBase {
 public:
  using Traits = BoxValueTraits<E>;

  Box(std::string name, VessaImpl* owner, std::shared_ptr<StorageBackendVm> backend)
      : BoxBase(std::move(name), owner, std::move(backend), typeid(E), boxValueTypeName<E>()) {}

  // The key's value, or null when the key is absent.
  std::shared_ptr<E> get(const Key& key) const {
    checkOpen();
    const Keystore::Entry* frame = keystore().get(key);
    return frame ? Traits::fromValue(frame->value) : nullptr;
  }

  // The value at a position in key order; RangeError outside 0..length-1.
  std::shared_ptr<E> getAt(size_t index) const { return Traits::fromValue(getValueAt(index)); }

  // All values in key order.
  std::vector<std::shared_ptr<E>> values() const {
    checkOpen();
    std::vector<std::shared_ptr<E>> out;
    out.reserve(keystore().length());
    for (const auto& node : keystore().frames()) out.push_back(Traits::fromValue(node.value->value));
    return out;
  }

  QCoro::Task<void> put(Key key, std::shared_ptr<E> value) {
    std::vector<std::pair<Key, Value>> entries;
    entries.emplace_back(std::move(key), Traits::toValue(value));
    return putAllValues(std::move(entries));
  }

  // Stores the value under the next integer key and completes with it.
  QCoro::Task<int64_t> add(std::shared_ptr<E> value) {
    checkOpen();
    const int64_t key = keystore().autoIncrement();
    co_await put(Key(key), std::move(value));
    co_return key;
  }

  // One batch; entries in the given order.
  QCoro::Task<void> putAll(std::vector<std::pair<Key, std::shared_ptr<E>>> entries) {
    std::vector<std::pair<Key, Value>> untyped;
    untyped.reserve(entries.size());
    for (auto& [key, value] : entries) untyped.emplace_back(std::move(key), Traits::toValue(value));
    return putAllValues(std::move(untyped));
  }

  // The "delete" operation: absent keys write nothing and send no event.
  QCoro::Task<void> remove(Key key) { return deleteAllKeys({std::move(key)}); }
  QCoro::Task<void> deleteAll(std::vector<Key> keys) { return deleteAllKeys(std::move(keys)); }
};

}  // namespace vessa

Q_DECLARE_METATYPE(vessa::BoxEvent)
