#pragma once
// A register: the stored records of one kind, as screens, list models, forms,
// data sources, the calendar and the documents see them. The data service
// owns one per record kind; the storage behind it (the embedded store today)
// is its implementation's business, so no screen ever names it.
//
// Reads are immediate and show a write as soon as it has been asked for.
// Writes are tasks: they change what reads give at once, and complete once
// the storage holds them. A write that fails leaves the register equal to
// what the storage holds (the failed change undone and announced like any
// change) and ends its task with the storage's typed error, which
// ornavel::userMessage() turns into French.
//
// Changes are announced by changed(), from the event loop after the call
// that made them, whoever made them: a write of this register, a failed
// write undone, a record saving itself. reset() says that the whole content
// may differ (the register was opened or opened again): read it all again.

#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "record_key.h"

// The keys of one announced change.
struct RegisterChange {
  QList<RecordKey> added;
  QList<RecordKey> changed;  // stored again, with the same or another value
  QList<RecordKey> removed;
};

// A write to a register that no storage has opened yet, or that was closed,
// or whose storage is being replaced (a restore): nothing was changed.
class RegisterNotOpenError : public std::logic_error {
 public:
  RegisterNotOpenError() : std::logic_error("The register is not open.") {}
};

// The signals of every register (a template cannot carry them).
class RegisterSignals : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void changed(const RegisterChange& change);
  void reset();
};

template <class E>
class RecordRegister : public RegisterSignals {
 public:
  using Record = std::shared_ptr<E>;
  using RegisterSignals::RegisterSignals;

  // Open: reads give the stored records and writes are taken. A register
  // that is not open reads as empty.
  virtual bool isOpen() const = 0;

  // ---- Reads (immediate). ----
  virtual int count() const = 0;
  // Every record in key order; a new list, which later writes leave alone.
  virtual std::vector<Record> all() const = 0;
  // The record under `key`, or null.
  virtual Record get(const RecordKey& key) const = 0;
  // The record at a position in key order, or null outside 0..count-1.
  virtual Record at(int position) const = 0;
  virtual std::vector<RecordKey> keys() const = 0;
  // The key a record is stored under in this register, or nothing.
  virtual std::optional<RecordKey> keyOf(const E& record) const = 0;
  // Visits the positions in key order without copying the register, until
  // `visit` returns false: the record, or null where the position holds no
  // record of this kind. The register must not be written from `visit`.
  virtual void forEach(const std::function<bool(const E* record)>& visit) const = 0;
  // The records `keep` takes, in key order; a new list, like all().
  virtual std::vector<Record> where(const std::function<bool(const E& record)>& keep) const {
    std::vector<Record> kept;
    for (Record& record : all())
      if (record && keep(*record)) kept.push_back(std::move(record));
    return kept;
  }
  // Writes asked for and not yet held by the storage.
  virtual bool hasPendingWrites() const = 0;

  // ---- Writes. ----
  // Stores `record` under `key`, replacing what was there.
  virtual QCoro::Task<void> put(RecordKey key, Record record) = 0;
  // Stores `record` under the next integer key and completes with it.
  virtual QCoro::Task<RecordKey> add(Record record) = 0;
  // Stores `record` again under the key it has here; adds it when it has none.
  virtual QCoro::Task<void> save(Record record) = 0;
  // One batch, in the given order: all of it is held, or none.
  virtual QCoro::Task<void> putAll(std::vector<std::pair<RecordKey, Record>> entries) = 0;
  // Absent keys are no change and announce nothing.
  virtual QCoro::Task<void> remove(RecordKey key) = 0;
  virtual QCoro::Task<void> removeAll(std::vector<RecordKey> keys) = 0;
};

// A write refused because another workstation changed or removed the record
// since this one read it. The register then holds the current record.
class RecordChangedElsewhereError : public std::runtime_error {
 public:
  RecordChangedElsewhereError()
      : std::runtime_error("The record was changed on another workstation meanwhile.") {}
};
