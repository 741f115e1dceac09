#pragma once
// Which records of a register (interventions, breakdowns) belong to each
// equipment, in the register's key order, so that one equipment's history is
// read without walking every record. Kept up to date from the register's
// announcements and from the data service's own writes as they are asked for
// (the screens it notifies read before the announcements arrive); a reset of
// the register reads it all once.

#include <QHash>
#include <QObject>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

#include "record_key.h"
#include "record_register.h"

template <class E>
class RecordsByEquipement : public QObject {
 public:
  using Record = std::shared_ptr<E>;

  explicit RecordsByEquipement(RecordRegister<E>& records, QObject* parent = nullptr)
      : QObject(parent), records_(records) {
    connect(&records_, &RegisterSignals::reset, this, [this] { rebuild(); });
    connect(&records_, &RegisterSignals::changed, this,
            [this](const RegisterChange& change) { apply(change); });
    rebuild();
  }

  // The equipment's records in key order, as a walk of the register finds
  // them; a new list, which later writes leave alone.
  std::vector<Record> of(const QString& equipementId) const {
    std::vector<Record> found;
    if (!records_.isOpen()) return found;
    const auto it = held_.constFind(equipementId);
    if (it == held_.constEnd()) return found;
    found.reserve(it->size());
    for (const Held& held : *it) found.push_back(held.record);
    return found;
  }

  void note(const RecordKey& key, Record record) {
    if (record) take(key, std::move(record));
  }
  void noteRemoved(const RecordKey& key) { drop(key); }
  void resync() { rebuild(); }

 private:
  struct Held {
    RecordKey key;
    Record record;
  };

  void rebuild() {
    equipementOf_.clear();
    held_.clear();
    auto all = records_.all();
    equipementOf_.reserve(qsizetype(all.size()));
    for (auto& record : all) {
      if (!record) continue;
      if (const auto key = records_.keyOf(*record)) take(*key, std::move(record));
    }
  }

  void apply(const RegisterChange& change) {
    for (const RecordKey& key : change.removed) drop(key);
    for (const auto* keys : {&change.added, &change.changed}) {
      for (const RecordKey& key : *keys) {
        if (auto record = records_.get(key))
          take(key, std::move(record));
        else
          drop(key);
      }
    }
  }

  void take(const RecordKey& key, Record record) {
    drop(key);
    const QString equipementId = record->equipementId;
    std::vector<Held>& held = held_[equipementId];
    // In key order: a reset reads the register in that order, so each
    // record goes at the end.
    auto at = held.end();
    if (!held.empty() && !inKeyOrder(held.back().key, key))
      at = std::lower_bound(held.begin(), held.end(), key,
                            [](const Held& h, const RecordKey& k) { return inKeyOrder(h.key, k); });
    held.insert(at, Held{key, std::move(record)});
    equipementOf_.insert(key, equipementId);
  }

  void drop(const RecordKey& key) {
    const auto it = equipementOf_.find(key);
    if (it == equipementOf_.end()) return;
    const auto list = held_.find(*it);
    if (list != held_.end()) {
      std::erase_if(*list, [&key](const Held& h) { return h.key == key; });
      if (list->empty()) held_.erase(list);
    }
    equipementOf_.erase(it);
  }

  RecordRegister<E>& records_;
  QHash<RecordKey, QString> equipementOf_;
  QHash<QString, std::vector<Held>> held_;
};
