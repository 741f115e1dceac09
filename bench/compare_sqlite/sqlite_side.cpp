/*
 * Runs the workloads against one SQLite file and returns their figures. A first connection fills
 * the table; a second one, opened under the stopwatch, serves every later step, so each step finds
 * the rows the earlier ones left. A row holds an integer key and an encoded record, and a read is
 * complete only when its blob has been decoded into an object again. A statement that fails to
 * prepare or step throws, which ends the run.
 */
#include "sqlite_side.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "binary_reader_impl.h"
#include "binary_writer_impl.h"
#include "register_adapters.h"
#include "type_registry.h"

namespace bench {

namespace {

void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The message is allocated by SQLite, so it is copied into a string and freed before the throw.
void exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string message = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(sql + ": " + message);
  }
}

// Owns one prepared statement for its scope, so a loop pays for parsing the SQL once. After a step
// it must be reset before new values can be bound.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr), db, sql);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }
  int step() {
    int rc = sqlite3_step(stmt_);
    check(rc, db_, "step");
    return rc;
  }
  void reset() { sqlite3_reset(stmt_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// The record's bytes exactly as a box frame carries its value.
std::vector<uint8_t> encode(const vessa::TypeRegistry& registry, const std::shared_ptr<Article>& a) {
  vessa::BinaryWriterImpl writer(registry);
  writer.write(vessa::Value(a));
  return writer.toBytes();
}

// The column memory belongs to SQLite and lasts only until the next step or reset, so callers
// decode before either.
std::shared_ptr<Article> decode(const vessa::TypeRegistry& registry, const void* data, int size) {
  vessa::BinaryReaderImpl reader(static_cast<const uint8_t*>(data), size_t(size), registry);
  return reader.read().as<Article>();
}

// The synchronous mode belongs to the connection and not to the file, so each opening has to set
// it again.
sqlite3* openDb(const std::string& path, const std::string& synchronous) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  exec(db, "PRAGMA journal_mode=WAL");
  exec(db, "PRAGMA synchronous=" + synchronous);
  return db;
}

// Outside a BEGIN, each call is a transaction of its own. Encoding is part of the call, so it
// counts in the timed loops.
void putRow(Statement& insert, const vessa::TypeRegistry& registry, int64_t key) {
  const auto bytes = encode(registry, makeArticle(key));
  sqlite3_bind_int64(insert.get(), 1, key);
  sqlite3_bind_blob(insert.get(), 2, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
  insert.step();
  insert.reset();
}

// Adds the write-ahead log to the main file, since committed rows may still be in the log; a file
// that does not exist adds nothing.
uint64_t dbSize(const std::string& path) {
  uint64_t total = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path + suffix, ec);
    if (!ec) total += size;
  }
  return total;
}

}  // namespace

Figures runSqlite(const std::string& dir, const Config& config, const std::string& synchronous) {
  Figures f;
  vessa::TypeRegistryImpl registry;
  registerRecordAdapters(registry);
  const std::string path = dir + "/bench.sqlite";

  {
    sqlite3* db = openDb(path, synchronous);
    exec(db, "CREATE TABLE records (k INTEGER PRIMARY KEY, v BLOB NOT NULL)");
    Statement insert(db, "INSERT INTO records (k, v) VALUES (?, ?)");
    exec(db, "BEGIN");
    for (int64_t i = 0; i < config.records; ++i) putRow(insert, registry, i);
    exec(db, "COMMIT");
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
  }

  sqlite3* db = nullptr;
  {
    Stopwatch sw;
    db = openDb(path, synchronous);
    std::vector<std::pair<int64_t, std::shared_ptr<Article>>> all;
    all.reserve(size_t(config.records));
    Statement select(db, "SELECT k, v FROM records ORDER BY k");
    while (select.step() == SQLITE_ROW) {
      all.emplace_back(sqlite3_column_int64(select.get(), 0),
                       decode(registry, sqlite3_column_blob(select.get(), 1),
                              sqlite3_column_bytes(select.get(), 1)));
    }
    f.loadMs = sw.ms();
    if (int64_t(all.size()) != config.records) throw std::runtime_error("sqlite: wrong count");
  }

  Statement upsert(db, "INSERT OR REPLACE INTO records (k, v) VALUES (?, ?)");
  {
    int64_t key = config.records;
    Stopwatch sw;
    // Keys start just past the loaded ones, by default 100000 to 100199, so these writes add rows.
    // There is no BEGIN, so every write pays for its own commit.
    for (int i = 0; i < config.durableWrites; ++i, ++key) putRow(upsert, registry, key);
    f.durableWriteUs = sw.ns() / 1e3 / config.durableWrites;
  }

  {
    std::vector<double> times;
    for (int round = 0; round < config.batchRounds; ++round) {
      // By default the rounds start at 200000, 201000 and so on up to 208000, clear of the loaded
      // keys and the single writes.
      const int64_t base = config.records * 2 + int64_t(round) * config.batchSize;
      Stopwatch sw;
      exec(db, "BEGIN");
      for (int64_t i = 0; i < config.batchSize; ++i) putRow(upsert, registry, base + i);
      exec(db, "COMMIT");
      times.push_back(sw.ms());
    }
    f.batchMs = medianOf(times);
  }

  {
    const auto keys = randomKeys(config.keyReads, config.records);
    Statement byKey(db, "SELECT v FROM records WHERE k = ?");
    int64_t sink = 0;
    Stopwatch sw;
    for (int64_t k : keys) {
      sqlite3_bind_int64(byKey.get(), 1, k);
      if (byKey.step() == SQLITE_ROW)
        sink += decode(registry, sqlite3_column_blob(byKey.get(), 0),
                       sqlite3_column_bytes(byKey.get(), 0))->stockMini;
      byKey.reset();
    }
    f.readByKeyNs = sw.ns() / double(keys.size());
    if (sink == 0) throw std::runtime_error("sqlite: nothing read");
  }

  {
    // Positions stay below `records`, and the rows added since have higher keys, so only loaded
    // rows are read. OFFSET steps over all rows before the wanted one.
    const auto positions = randomKeys(config.positionReadsSqlite, config.records, 7);
    Statement byPosition(db, "SELECT v FROM records ORDER BY k LIMIT 1 OFFSET ?");
    int64_t sink = 0;
    Stopwatch sw;
    for (int64_t p : positions) {
      sqlite3_bind_int64(byPosition.get(), 1, p);
      if (byPosition.step() == SQLITE_ROW)
        sink += decode(registry, sqlite3_column_blob(byPosition.get(), 0),
                       sqlite3_column_bytes(byPosition.get(), 0))->stockMini;
      byPosition.reset();
    }
    f.readByPositionNs = sw.ns() / double(positions.size());
    if (sink == 0) throw std::runtime_error("sqlite: nothing read");
  }

  // Moves the log into the main file and empties it; otherwise a page present in both would count
  // twice in the size.
  exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  f.sizeBefore = dbSize(path);
  {
    Statement remove(db, "DELETE FROM records WHERE k = ?");
    Stopwatch sw;
    exec(db, "BEGIN");
    // Deletes the even keys among the loaded rows only. By default 50,000 go, and 50,000 + 200 +
    // 9,000 = 59,200 rows stay.
    for (int64_t i = 0; i < config.records; i += 2) {
      sqlite3_bind_int64(remove.get(), 1, i);
      remove.step();
      remove.reset();
    }
    exec(db, "COMMIT");
    // VACUUM cannot run inside a transaction, so the deletions are committed first.
    exec(db, "VACUUM");
    // In WAL mode VACUUM writes the rebuilt database to the log; the main file shrinks only at
    // this checkpoint, so it belongs in the timing.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    f.deleteHalfCompactMs = sw.ms();
  }
  f.sizeAfter = dbSize(path);
  sqlite3_close(db);
  return f;
}

}  // namespace bench
