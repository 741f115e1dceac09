#pragma once
// A register kept in a table on the team server. The rows live in memory as
// well, so reads stay immediate: loaded at start, kept current from the
// server's change notifications (refresh()), and changed at once by this
// workstation's writes, which then go to the server.
//
// Every row has a version, which goes up with each change. A write carries
// the version this workstation holds: when another workstation changed or
// removed the row meanwhile, the server refuses it, the register reads the
// row again and the write fails with RecordChangedElsewhereError. Any other
// failure leaves memory equal to what the server holds as well.

#include <QHash>
#include <QMetaObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "pg_link.h"
#include "pg_rows.h"
#include "pg_table_sql.h"
#include "record_register.h"
#include "team_errors.h"

// What the team storage does with every register, whatever its kind.
class PgTableRegister {
 public:
  virtual ~PgTableRegister() = default;
  virtual QCoro::Task<void> load() = 0;
  virtual void close() = 0;
  // While held (a restore under way), every write is refused as if the
  // register were closed; reads go on.
  virtual void holdWrites(bool held) = 0;
  virtual QCoro::Task<void> refresh(QList<RecordKey> keys) = 0;
  virtual QCoro::Task<void> refreshAll() = 0;
  virtual const PgTableSql& table() const = 0;
  virtual RegisterSignals& signalsObject() = 0;
};

template <class E>
class PgRegister final : public RecordRegister<E>, public PgTableRegister {
 public:
  using Record = typename RecordRegister<E>::Record;

  // `link` null: a register that is never opened.
  PgRegister(PgTableSql table, PgLink* link, QObject* parent = nullptr)
      : RecordRegister<E>(parent), table_(std::move(table)), link_(link) {}

  // Reads the whole table; from then on the register is open and holds it
  // (reset()).
  QCoro::Task<void> load() override {
    QPointer<PgRegister> self(this);
    PgConnection* connection = link_ ? link_->connection() : nullptr;
    if (!connection) throw TeamServerUnreachableError("not connected");
    const PgStatement all = table_.selectAll();
    const PgResult rows = co_await connection->exec(all.sql, all.params);
    if (!self) co_return;
    clear();
    slots_.reserve(std::size_t(rows.rows()));
    for (int row = 0; row < rows.rows(); ++row) {
      const RecordKey key = pgReadKey(rows, row);
      const qint64 version = rows.integer(row, 2);
      auto record = PgRows<E>::read(rows, row, PgTableSql::kFirstField);
      confirmed_.insert(key, {std::make_shared<E>(*record), version});
      versions_.insert(key, version);
      noteNumber(key);
      slots_.push_back({key, record});
    }
    std::sort(slots_.begin(), slots_.end(),
              [](const Slot& a, const Slot& b) { return inKeyOrder(a.key, b.key); });
    for (const Slot& s : slots_) keyOfObject_.insert(s.record.get(), s.key);
    open_ = true;
    emit this->reset();
  }

  // Reads as empty from now on (reset()).
  // Reads as empty from then on. Like a box closed for a restore, it
  // announces nothing: the screens keep what they show until the register
  // is opened again (load() says reset()).
  void close() override {
    clear();
    open_ = false;
  }

  void holdWrites(bool held) override { writesHeld_ = held; }

  // Reads these keys again from the server (another workstation changed
  // them) and announces what differs. Keys with a write of this
  // workstation under way are left to that write's outcome.
  QCoro::Task<void> refresh(QList<RecordKey> keys) override {
    QPointer<PgRegister> self(this);
    PgConnection* connection = link_ ? link_->connection() : nullptr;
    if (!open_ || !connection || keys.isEmpty()) co_return;
    const PgStatement select = table_.select(keys);
    const PgResult rows = co_await connection->exec(select.sql, select.params);
    if (!self || !open_) co_return;
    QHash<RecordKey, int> found;
    for (int row = 0; row < rows.rows(); ++row) found.insert(pgReadKey(rows, row), row);
    RegisterChange change;
    for (const RecordKey& key : keys) {
      const auto at = found.constFind(key);
      if (at == found.constEnd()) {
        confirmed_.remove(key);
        if (pending_.value(key)) continue;
        versions_.remove(key);
        if (removeMemory(key)) change.removed.append(key);
        continue;
      }
      const qint64 version = rows.integer(*at, 2);
      const auto known = confirmed_.constFind(key);
      if (known != confirmed_.constEnd() && known->version == version && !pending_.value(key) &&
          find(key) >= 0)
        continue;  // this workstation's own change, already held
      auto record = PgRows<E>::read(rows, *at, PgTableSql::kFirstField);
      confirmed_.insert(key, {std::make_shared<E>(*record), version});
      noteNumber(key);
      if (pending_.value(key)) continue;
      versions_.insert(key, version);
      (setMemory(key, record) ? change.changed : change.added).append(key);
    }
    announce(change);
  }

  // Reads everything again (a change too large to list).
  QCoro::Task<void> refreshAll() override {
    QList<RecordKey> keys;
    for (const Slot& s : slots_) keys.append(s.key);
    for (auto it = confirmed_.cbegin(); it != confirmed_.cend(); ++it)
      if (find(it.key()) < 0) keys.append(it.key());
    // And whatever the server holds that this one does not know yet.
    QPointer<PgRegister> self(this);
    PgConnection* connection = link_ ? link_->connection() : nullptr;
    if (!open_ || !connection) co_return;
    const PgResult rows = co_await connection->exec(
        "SELECT key_number, key_text FROM " + table_.table(), {});
    if (!self) co_return;
    for (int row = 0; row < rows.rows(); ++row) keys.append(pgReadKey(rows, row));
    co_await refresh(std::move(keys));
  }

  const PgTableSql& table() const override { return table_; }
  RegisterSignals& signalsObject() override { return *this; }

  // ---- Reads ----

  bool isOpen() const override { return open_; }
  int count() const override { return int(slots_.size()); }
  std::vector<Record> all() const override {
    std::vector<Record> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_) out.push_back(s.record);
    return out;
  }
  Record get(const RecordKey& key) const override {
    const int at = find(key);
    return at < 0 ? nullptr : slots_[std::size_t(at)].record;
  }
  Record at(int position) const override {
    if (position < 0 || position >= count()) return nullptr;
    return slots_[std::size_t(position)].record;
  }
  std::vector<RecordKey> keys() const override {
    std::vector<RecordKey> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_) out.push_back(s.key);
    return out;
  }
  std::optional<RecordKey> keyOf(const E& record) const override {
    const auto it = keyOfObject_.constFind(&record);
    if (it == keyOfObject_.constEnd()) return std::nullopt;
    return *it;
  }
  void forEach(const std::function<bool(const E* record)>& visit) const override {
    for (const Slot& s : slots_)
      if (!visit(s.record.get())) return;
  }
  bool hasPendingWrites() const override { return pendingWrites_ > 0; }

  // ---- Writes ----

  QCoro::Task<void> put(RecordKey key, Record record) override {
    std::vector<std::pair<RecordKey, Record>> entries;
    entries.emplace_back(std::move(key), std::move(record));
    return write(std::move(entries));
  }

  QCoro::Task<RecordKey> add(Record record) override {
    QPointer<PgRegister> self(this);
    if (!writable()) throw RegisterNotOpenError();
    const QList<PgValue> values = PgRows<E>::values(*record);
    const qint64 wanted = nextNumber();
    const RecordKey provisional(wanted);
    setMemory(provisional, record);
    announce({{provisional}, {}, {}});
    begin({provisional});
    // A removal asked before the server answers carries the version the
    // new row will have.
    versions_.insert(provisional, 1);
    auto key = std::make_shared<RecordKey>(provisional);
    PgSettle settle;
    settle.done = [self, record, provisional, key](const std::vector<PgResult>& results) {
      if (!self) return;
      self->end({provisional});
      const RecordKey given(results.front().integer(0, 0));
      const qint64 version = results.front().integer(0, 1);
      *key = given;
      self->noteNumber(given);
      self->confirmed_.insert(given, {std::make_shared<E>(*record), version});
      self->versions_.insert(given, version);
      if (given == provisional || self->get(provisional) != record) return;
      // Another workstation took the key meanwhile: the server gave the next.
      self->removeMemory(provisional);
      self->setMemory(given, record);
      self->announce({{given}, {}, {provisional}});
    };
    settle.failed = [self, provisional](std::exception_ptr error) -> QCoro::Task<void> {
      if (self) {
        self->end({provisional});
        co_await self->putBack({provisional}, error);
      }
    };
    co_await submit({table_.add(wanted, values)}, std::move(settle));
    co_return *key;
  }

  QCoro::Task<void> save(Record record) override {
    if (!writable()) return notOpen();
    if (const auto key = keyOf(*record)) return put(*key, std::move(record));
    if (isSuperseded(record)) return changedElsewhere();
    return ignoringKey(add(std::move(record)));
  }

  QCoro::Task<void> putAll(std::vector<std::pair<RecordKey, Record>> entries) override {
    return write(std::move(entries));
  }

  QCoro::Task<void> remove(RecordKey key) override {
    std::vector<std::pair<RecordKey, Record>> entries;
    entries.emplace_back(std::move(key), nullptr);
    return write(std::move(entries));
  }

  QCoro::Task<void> removeAll(std::vector<RecordKey> keys) override {
    std::vector<std::pair<RecordKey, Record>> entries;
    entries.reserve(keys.size());
    for (auto& key : keys) entries.emplace_back(std::move(key), nullptr);
    return write(std::move(entries));
  }

 private:
  // In the registers' key order (`inKeyOrder`), the embedded store's, so
  // both give the same lists.
  struct Slot {
    RecordKey key;
    Record record;
  };
  static bool slotBefore(const Slot& s, const RecordKey& key) { return inKeyOrder(s.key, key); }
  struct Written {
    RecordKey key;
    Record record;
    bool sent;
  };
  struct Confirmed {
    Record copy;  // never handed out: what the server holds
    qint64 version = 0;
  };

  bool writable() const { return open_ && !writesHeld_; }

  static QCoro::Task<void> notOpen() {
    throw RegisterNotOpenError();
    co_return;
  }
  static QCoro::Task<void> changedElsewhere() {
    throw RecordChangedElsewhereError();
    co_return;
  }
  static QCoro::Task<void> ignoringKey(QCoro::Task<RecordKey> write) { co_await std::move(write); }

  // Puts (record) and removes (null) in one statement list: one
  // transaction when there are several.
  QCoro::Task<void> write(std::vector<std::pair<RecordKey, Record>> entries) {
    QPointer<PgRegister> self(this);
    if (!writable()) throw RegisterNotOpenError();
    // Every record converted first: one the server cannot take refuses the
    // whole write before memory changes.
    std::vector<QList<PgValue>> values;
    values.reserve(entries.size());
    for (const auto& [key, record] : entries)
      values.push_back(record ? PgRows<E>::values(*record) : QList<PgValue>{});

    RegisterChange change;
    std::vector<PgStatement> statements;
    QList<RecordKey> keys;
    // Each key written, its record (null: removed) and whether a statement
    // went for it, in the order of the results.
    std::vector<Written> stored;
    // The records the write displaces: a failed write puts them back, so
    // that a form holding one can try again.
    QHash<RecordKey, Record> previous;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& [key, record] = entries[i];
      if (!previous.contains(key)) previous.insert(key, get(key));
      const qint64 version = versions_.value(key, 0);
      if (record) {
        (setMemory(key, record) ? change.changed : change.added).append(key);
        noteNumber(key);
        statements.push_back(version ? table_.update(key, version, values[i])
                                     : table_.insert(key, values[i]));
        versions_.insert(key, version + 1);
        stored.push_back({key, record, true});
      } else {
        const bool held = removeMemory(key);
        if (held) change.removed.append(key);
        if (!version && !held) continue;  // absent: no change
        if (version) {
          statements.push_back(table_.remove(key, version));
          versions_.remove(key);
        }
        stored.push_back({key, nullptr, version != 0});
      }
      keys.append(key);
    }
    announce(change);
    if (keys.isEmpty()) co_return;
    begin(keys);

    PgSettle settle;
    settle.done = [self, keys, stored](const std::vector<PgResult>& results) {
      if (!self) return;
      self->end(keys);
      std::size_t at = 0;
      for (const Written& w : stored) {
        const qint64 version = w.sent && at < results.size() ? results[at].integer(0, 0) : 0;
        if (w.sent) ++at;
        if (w.record)
          self->confirmed_.insert(w.key, {std::make_shared<E>(*w.record), version});
        else
          self->confirmed_.remove(w.key);
      }
    };
    settle.failed = [self, keys, previous](std::exception_ptr error) -> QCoro::Task<void> {
      if (self) {
        self->end(keys);
        co_await self->putBack(keys, error, previous);
      }
    };
    co_await submit(std::move(statements), std::move(settle));
  }

  QCoro::Task<void> submit(std::vector<PgStatement> statements, PgSettle settle) {
    if (!link_) throw RegisterNotOpenError();
    co_await link_->submit(std::move(statements), std::move(settle));
  }

  // After a failed write: memory back to what the server holds for keys no
  // later write owns, then, when the server answered (it refused), those
  // keys read again from it.
  QCoro::Task<void> putBack(QList<RecordKey> keys, std::exception_ptr error,
                            QHash<RecordKey, Record> previous = {}) {
    RegisterChange change;
    QList<RecordKey> settled;
    for (const RecordKey& key : keys) {
      if (pending_.value(key)) continue;
      settled.append(key);
      const auto known = confirmed_.constFind(key);
      if (known == confirmed_.constEnd()) {
        versions_.remove(key);
        if (removeMemory(key)) change.removed.append(key);
        continue;
      }
      versions_.insert(key, known->version);
      // The record displaced, with the server's values again: it may have
      // been changed in place before the write.
      Record back = previous.value(key);
      if (back)
        *back = *known->copy;
      else
        back = std::make_shared<E>(*known->copy);
      (setMemory(key, back) ? change.changed : change.added).append(key);
    }
    announce(change);
    bool answered = true;
    try {
      std::rethrow_exception(error);
    } catch (const TeamServerUnreachableError&) {
      answered = false;
    } catch (...) {
    }
    if (answered && !settled.isEmpty()) {
      try {
        co_await refresh(settled);
      } catch (...) {
        // Out of reach now: memory stays as last known.
      }
    }
  }

  void begin(const QList<RecordKey>& keys) {
    ++pendingWrites_;
    for (const RecordKey& key : keys) ++pending_[key];
  }
  void end(const QList<RecordKey>& keys) {
    --pendingWrites_;
    for (const RecordKey& key : keys)
      if (--pending_[key] <= 0) pending_.remove(key);
  }

  // The position of `key`, or -1.
  int find(const RecordKey& key) const {
    const auto it = std::lower_bound(slots_.begin(), slots_.end(), key, slotBefore);
    if (it == slots_.end() || !(it->key == key)) return -1;
    return int(it - slots_.begin());
  }
  // True when the key was held (replaced), false when added.
  bool setMemory(const RecordKey& key, Record record) {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), key, slotBefore);
    keyOfObject_.insert(record.get(), key);
    superseded_.remove(record.get());
    if (it != slots_.end() && it->key == key) {
      if (it->record != record) drop(it->record);
      it->record = std::move(record);
      return true;
    }
    slots_.insert(it, Slot{key, std::move(record)});
    return false;
  }
  bool removeMemory(const RecordKey& key) {
    const int at = find(key);
    if (at < 0) return false;
    drop(slots_[std::size_t(at)].record);
    slots_.erase(slots_.begin() + at);
    return true;
  }
  // A record the register no longer holds: saving it again is refused
  // rather than taken as a new record.
  void drop(const Record& record) {
    keyOfObject_.remove(record.get());
    if (superseded_.size() > 512)
      for (auto it = superseded_.begin(); it != superseded_.end();)
        it = it->expired() ? superseded_.erase(it) : std::next(it);
    superseded_.insert(record.get(), record);
  }
  bool isSuperseded(const Record& record) const {
    const auto it = superseded_.constFind(record.get());
    return it != superseded_.constEnd() && it->lock() == record;
  }

  void noteNumber(const RecordKey& key) {
    if (key.isNumber()) highestNumber_ = std::max(highestNumber_, key.number());
  }
  qint64 nextNumber() { return ++highestNumber_; }

  // From the event loop, after the call that made the change.
  void announce(const RegisterChange& change) {
    if (change.added.isEmpty() && change.changed.isEmpty() && change.removed.isEmpty()) return;
    QMetaObject::invokeMethod(
        this, [this, change] { emit this->changed(change); }, Qt::QueuedConnection);
  }

  void clear() {
    slots_.clear();
    keyOfObject_.clear();
    superseded_.clear();
    confirmed_.clear();
    versions_.clear();
    highestNumber_ = -1;
  }

  PgTableSql table_;
  PgLink* link_;
  bool open_ = false;
  bool writesHeld_ = false;
  std::vector<Slot> slots_;
  QHash<const E*, RecordKey> keyOfObject_;
  QHash<const E*, std::weak_ptr<E>> superseded_;
  // What the server holds, as last confirmed or read.
  QHash<RecordKey, Confirmed> confirmed_;
  // The version the server will hold once this workstation's writes sent
  // so far are taken: the version the next write carries.
  QHash<RecordKey, qint64> versions_;
  QHash<RecordKey, int> pending_;
  int pendingWrites_ = 0;
  // The highest integer key seen, -1 for none: the first key given is 0, as
  // on the embedded store.
  qint64 highestNumber_ = -1;
};
