#pragma once
// A register kept in a box of the embedded store: the records are the box's
// values, the register's keys its keys. The data service binds one to each
// box it opens; only the data layer and tests include this header.
//
// Changes are the box's own events, one announcement per key. A key added
// through this register, or back after it was announced removed, is
// announced as added; any other key stored straight into the box, around the
// register, is announced as changed.

#include <QPointer>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <memory>
#include <typeinfo>
#include <utility>

#include "record_register.h"
#include "vessa/box.h"

namespace vessa_keys {

inline vessa::Key toBox(const RecordKey& key) {
  return key.isNumber() ? vessa::Key(int64_t(key.number())) : vessa::Key(key.text().toStdString());
}

inline RecordKey fromBox(const vessa::Key& key) {
  return key.isInt() ? RecordKey(qint64(key.asInt()))
                     : RecordKey(QString::fromStdString(key.asString()));
}

}  // namespace vessa_keys

template <class E>
class VessaRegister final : public RecordRegister<E> {
 public:
  using Record = typename RecordRegister<E>::Record;

  explicit VessaRegister(std::shared_ptr<vessa::Box<E>> box = nullptr, QObject* parent = nullptr)
      : RecordRegister<E>(parent) {
    bind(std::move(box));
  }
  ~VessaRegister() override { delete watcher_; }

  // The box behind the register from now on (null: none); announces reset().
  void bind(std::shared_ptr<vessa::Box<E>> box) {
    delete watcher_;
    announcedAdds_.clear();
    announcedRemovals_.clear();
    box_ = std::move(box);
    if (box_ && box_->isOpen()) {
      watcher_ = box_->watch();
      QObject::connect(watcher_, &vessa::BoxWatcher::event, this,
                       [this](const vessa::BoxEvent& event) { announce(event); });
    }
    emit this->reset();
  }
  const std::shared_ptr<vessa::Box<E>>& box() const { return box_; }

  // While held (a restore replaces the files), reads go on and every write
  // is refused with RegisterNotOpenError before the box is touched. A stored
  // record changed in place and refused meanwhile keeps its change in
  // memory, which only the file knows to undo: a release then returns true,
  // and the caller opens the box again from its file.
  bool holdWrites(bool held) {
    writesHeld_ = held;
    return std::exchange(refusedInPlace_, false);
  }
  bool writesHeld() const { return writesHeld_; }

  bool isOpen() const override { return box_ && box_->isOpen(); }

  int count() const override { return isOpen() ? int(box_->length()) : 0; }

  std::vector<Record> all() const override { return isOpen() ? box_->values() : std::vector<Record>{}; }

  Record get(const RecordKey& key) const override {
    return isOpen() ? box_->get(vessa_keys::toBox(key)) : nullptr;
  }

  Record at(int position) const override {
    if (position < 0 || position >= count()) return nullptr;
    return box_->getAt(size_t(position));
  }

  std::vector<RecordKey> keys() const override {
    std::vector<RecordKey> out;
    if (!isOpen()) return out;
    out.reserve(box_->length());
    for (const auto& key : box_->keys()) out.push_back(vessa_keys::fromBox(key));
    return out;
  }

  std::optional<RecordKey> keyOf(const E& record) const override {
    const auto key = record.key();
    if (!key || !box_ || record.box() != box_.get()) return std::nullopt;
    return vessa_keys::fromBox(*key);
  }

  void forEach(const std::function<bool(const E* record)>& visit) const override {
    if (!isOpen()) return;
    // Straight over the key index: no list of the whole box, no reference
    // count touched.
    for (const auto& node : box_->keystore().frames()) {
      const vessa::Value& value = node.value->value;
      const E* record = nullptr;
      if (value.kind() == vessa::Value::Kind::Object && value.asObject()) {
        const vessa::Object& object = *value.asObject();
        // The exact type needs no dynamic cast.
        record = typeid(object) == typeid(E) ? static_cast<const E*>(&object)
                                             : dynamic_cast<const E*>(&object);
      }
      if (!visit(record)) return;
    }
  }

  std::vector<Record> where(const std::function<bool(const E& record)>& keep) const override {
    std::vector<Record> kept;
    if (!isOpen()) return kept;
    // One equipment's history is looked for among tens of thousands of
    // records: the key index is read in place, and only the records taken
    // are shared out.
    for (const auto& node : box_->keystore().frames()) {
      const vessa::Value& value = node.value->value;
      if (value.kind() != vessa::Value::Kind::Object || !value.asObject()) continue;
      const std::shared_ptr<vessa::Object>& object = value.asObject();
      const vessa::Object& stored = *object;
      const E* record = typeid(stored) == typeid(E) ? static_cast<const E*>(&stored)
                                                    : dynamic_cast<const E*>(&stored);
      if (record && keep(*record)) kept.emplace_back(object, const_cast<E*>(record));
    }
    return kept;
  }

  bool hasPendingWrites() const override {
    return isOpen() && box_->keystore().pendingTransactions() > 0;
  }

  QCoro::Task<void> put(RecordKey key, Record record) override {
    if (!writable()) return notOpen();
    noteAdded(key);
    return box_->put(vessa_keys::toBox(key), std::move(record));
  }

  QCoro::Task<RecordKey> add(Record record) override {
    if (!writable()) throw RegisterNotOpenError();
    // A closed box fails the write with its own error.
    if (!box_->isOpen()) co_return RecordKey(qint64(co_await box_->add(std::move(record))));
    // As the box's own add, with the new key known before the write goes.
    const int64_t key = box_->keystore().autoIncrement();
    announcedAdds_.insert(RecordKey(qint64(key)));
    co_await box_->put(vessa::Key(key), std::move(record));
    co_return RecordKey(qint64(key));
  }

  QCoro::Task<void> save(Record record) override {
    if (!writable()) {
      if (box_ && record && record->box() == box_.get()) refusedInPlace_ = true;
      return notOpen();
    }
    if (record && record->box() == box_.get()) return record->save();
    return ignoringKey(add(std::move(record)));
  }

  QCoro::Task<void> putAll(std::vector<std::pair<RecordKey, Record>> entries) override {
    if (!writable()) return notOpen();
    std::vector<std::pair<vessa::Key, Record>> boxEntries;
    boxEntries.reserve(entries.size());
    for (auto& [key, record] : entries) {
      noteAdded(key);
      boxEntries.emplace_back(vessa_keys::toBox(key), std::move(record));
    }
    return box_->putAll(std::move(boxEntries));
  }

  QCoro::Task<void> remove(RecordKey key) override {
    if (!writable()) return notOpen();
    return box_->remove(vessa_keys::toBox(key));
  }

  QCoro::Task<void> removeAll(std::vector<RecordKey> keys) override {
    if (!writable()) return notOpen();
    std::vector<vessa::Key> boxKeys;
    boxKeys.reserve(keys.size());
    for (const auto& key : keys) boxKeys.push_back(vessa_keys::toBox(key));
    return box_->deleteAll(std::move(boxKeys));
  }

 private:
  bool writable() const { return box_ && !writesHeld_; }
  static QCoro::Task<void> notOpen() {
    throw RegisterNotOpenError();
    co_return;
  }
  static QCoro::Task<void> ignoringKey(QCoro::Task<RecordKey> write) { co_await std::move(write); }

  // A key that the box does not hold yet is announced as added when its
  // event comes.
  void noteAdded(const RecordKey& key) {
    if (box_->isOpen() && !box_->containsKey(vessa_keys::toBox(key))) announcedAdds_.insert(key);
  }
  void announce(const vessa::BoxEvent& event) {
    const RecordKey key = vessa_keys::fromBox(event.key);
    RegisterChange change;
    if (event.value.isNull()) {
      announcedAdds_.remove(key);
      announcedRemovals_.insert(key);
      change.removed.append(key);
    } else if (announcedAdds_.remove(key) || announcedRemovals_.remove(key)) {
      // New, or back after a removal (a failed delete undone).
      change.added.append(key);
    } else {
      change.changed.append(key);
    }
    emit this->changed(change);
  }

  std::shared_ptr<vessa::Box<E>> box_;
  bool writesHeld_ = false;
  bool refusedInPlace_ = false;
  QPointer<vessa::BoxWatcher> watcher_;
  QSet<RecordKey> announcedAdds_;
  // Keys last announced as removed: one that comes back is added again.
  QSet<RecordKey> announcedRemovals_;
};
