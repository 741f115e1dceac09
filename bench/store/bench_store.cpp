// Figures of the box store on this machine, side by side in one run:
// opening a box of 100,000 records, a durable single put (file work on a
// worker and inline, with and without the sync to disk), a batch of 1,000
// puts, get by key and getAt, and a compaction of a half-obsolete file, next
// to the time to merely read and to merely copy the same bytes.
//
//   bench_store [records]     (100000 by default)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <qcorotask.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "binary_reader.h"
#include "binary_writer.h"
#include "keystore.h"
#include "resident_memory.h"
#include "storage_backend_vm.h"
#include "vessa_impl.h"
#include "vessa_object.h"

using namespace vessa;

namespace {

// A record of about the size of the application's own (80-byte frames).
class Part : public VessaObject {
 public:
  std::string name;
  int64_t stock = 0;
  double price = 0;
};

// A frame starts with a count of fields, then holds pairs of a field number and a value. read and
// write must agree on the numbers 0, 1 and 2.
class PartAdapter : public TypeAdapter<Part> {
 public:
  int typeId() const override { return 1; }
  std::shared_ptr<Part> read(BinaryReader& r) const override {
    auto p = std::make_shared<Part>();
    // The number of pairs comes from the data, so a frame with fewer fields than Part has can be
    // read; the absent ones keep Part's default values.
    const int n = r.readByte();
    for (int i = 0; i < n; ++i) {
      const int f = r.readByte();
      // The value is read before the field number is tested, so a number that matches none of the
      // three still has its bytes consumed and the next pair starts at the right place.
      const Value v = r.read();
      if (f == 0) p->name = v.asString();
      if (f == 1) p->stock = v.asInt();
      if (f == 2) p->price = v.asDouble();
    }
    return p;
  }
  void write(BinaryWriter& w, const Part& p) const override {
    // This count must equal the number of pairs written below, since read loops exactly that many
    // times.
    w.writeByte(3);
    w.writeByte(0);
    w.write(Value(p.name));
    w.writeByte(1);
    w.write(Value(p.stock));
    w.writeByte(2);
    w.write(Value(p.price));
  }
};

// The record depends on its arguments alone, so runs are comparable. For i = 1234 the stock is
// 1234 % 97 = 70 and the price 12.5 + 234 / 100 = 14.84. The generation changes only the end of
// the name, so generations 0 to 9 of one record have names of equal length.
std::shared_ptr<Part> part(int64_t i, int generation = 0) {
  auto p = std::make_shared<Part>();
  p->name = "Roulement à billes 6204-2RS lot " + std::to_string(i) + "/" + std::to_string(generation);
  p->stock = i % 97;
  p->price = 12.5 + double(i % 1000) / 100.0;
  return p;
}

// The real file system without the sync to disk: what durability costs.
class NoSyncFile final : public WritableFile {
 public:
  explicit NoSyncFile(std::unique_ptr<WritableFile> f) : f_(std::move(f)) {}
  void append(const uint8_t* d, size_t n) override { f_->append(d, n); }
  uint64_t position() const override { return f_->position(); }
  void setPosition(uint64_t p) override { f_->setPosition(p); }
  void truncate(uint64_t s) override { f_->truncate(s); }
  // Appends still go to the real file; only the wait for the disk is left out, and that is the
  // difference the variants in run measure.
  void sync() override {}
  uint64_t size() override { return f_->size(); }

 private:
  std::unique_ptr<WritableFile> f_;
};

// Everything is forwarded to the default file system except the syncs: both kinds of writable file
// come back wrapped in NoSyncFile, and syncDirectory does nothing.
class NoSyncFileSystem final : public FileSystem {
 public:
  char separator() const override { return fs_->separator(); }
  bool exists(const std::string& p) override { return fs_->exists(p); }
  void createDirectories(const std::string& p) override { fs_->createDirectories(p); }
  uint64_t fileSize(const std::string& p) override { return fs_->fileSize(p); }
  std::vector<uint8_t> readWhole(const std::string& p) override { return fs_->readWhole(p); }
  std::unique_ptr<ReadableFile> openForReading(const std::string& p) override { return fs_->openForReading(p); }
  // This and openForWriting must both wrap their result. A file handed out bare would still sync
  // to disk and blur the figures without sync.
  std::unique_ptr<WritableFile> openForAppend(const std::string& p) override {
    return std::make_unique<NoSyncFile>(fs_->openForAppend(p));
  }
  std::unique_ptr<WritableFile> openForWriting(const std::string& p) override {
    return std::make_unique<NoSyncFile>(fs_->openForWriting(p));
  }
  void rename(const std::string& a, const std::string& b) override { fs_->rename(a, b); }
  void remove(const std::string& p) override { fs_->remove(p); }
  void syncDirectory(const std::string&) override {}
  std::unique_ptr<FileLock> lockExclusive(const std::string& p) override { return fs_->lockExclusive(p); }

 private:
  std::shared_ptr<FileSystem> fs_ = defaultFileSystem();
};

// Keeps the reads from being optimised away.
volatile int64_t keepResult = 0;

// Taken from nanoseconds to keep the fractions of a millisecond; single reads and puts would
// otherwise be rounded to whole ones.
double millisSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The column widths match the header printed in run and the rows printed there directly, so a
// change here has to be made in those too.
void row(const char* what, double millis, const std::string& perItem, const std::string& reference) {
  std::printf("%-46s %11.3f ms  %-16s %s\n", what, millis, perItem.c_str(), reference.c_str());
}

// The pattern must contain exactly one conversion for a double, which is why counts are printed
// with %.0f and longer texts are joined from several calls. A result of more than 63 characters is
// cut short.
std::string format(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// Reading the bytes whole, and copying them to a new synced file; best of
// three, the file warm in the page cache as the box file is.
double readMillis(const std::string& path) {
  // Larger than any real duration, so the first round replaces it.
  double best = 1e18;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    auto bytes = defaultFileSystem()->readWhole(path);
    best = std::min(best, millisSince(t));
    keepResult = int64_t(bytes.size());
  }
  return best;
}

// bytes: how many of the file's first bytes to copy (all by default).
double copyMillis(const std::string& path, size_t bytesToCopy = SIZE_MAX) {
  double best = 1e18;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    auto bytes = defaultFileSystem()->readWhole(path);
    auto out = defaultFileSystem()->openForWriting(path + ".copy");
    // The default of SIZE_MAX is cut down to the file's size and copies everything; a smaller
    // count copies just the beginning, though the whole file has been read all the same.
    out->append(bytes.data(), std::min(bytes.size(), bytesToCopy));
    out->sync();
    // The time covers reading, opening, appending and syncing. Destroying the handle and removing
    // the copy come after it and are not counted.
    best = std::min(best, millisSince(t));
    // The handle is destroyed before its path is removed, and each round then begins without a
    // copy in place.
    out.reset();
    defaultFileSystem()->remove(path + ".copy");
  }
  return best;
}

// Each measurement gets a fresh engine, so no open box or index is carried over from an earlier
// one. The adapter is registered before any caller can open a box of Part, and the empty callback
// discards the strings it is given.
std::unique_ptr<VessaImpl> makeVessa(const QString& dir, std::shared_ptr<FileSystem> fs, FileWorkMode mode) {
  auto v = std::make_unique<VessaImpl>(std::move(fs), mode, [](const std::string&) {});
  v->registerAdapter<Part>(std::make_shared<PartAdapter>());
  v->init(dir.toStdString());
  return v;
}

// The sections depend on their order: the first writes the parts box, opening, memory and reads
// then use it, and the compaction, which changes the file, comes last. records must be positive,
// as it is a divisor and the bound of the random keys; main sees to that.
QCoro::Task<void> run(int records) {
  QTemporaryDir dir;
  // The file name has to follow the name given to openBox, \"parts\", because sizes and reference
  // copies are taken from this path directly.
  const std::string boxPath = dir.filePath("parts.vessa").toStdString();
  std::printf("box store, %d records, %s\n\n", records, qPrintable(dir.path()));
  std::printf("%-46s %14s  %-16s %s\n", "operation", "time", "per item", "beside it");

  // --- A box of `records` records, written in batches of 10,000.
  {
    auto vessa = makeVessa(dir.path(), defaultFileSystem(), FileWorkMode::Worker);
    auto box = co_await vessa->openBox<Part>("parts");
    for (int start = 0; start < records; start += 10000) {
      std::vector<std::pair<Key, std::shared_ptr<Part>>> batch;
      // The inner bound shortens the last batch: 25,000 records are written as 10,000, 10,000 and
      // 5,000.
      for (int i = start; i < std::min(records, start + 10000); ++i) batch.emplace_back(i, part(i));
      co_await box->putAll(std::move(batch));
    }
    // Closed before the file's size is taken below and before the next section opens the same box
    // with another engine.
    co_await box->close();
  }
  const double fileMB = double(defaultFileSystem()->fileSize(boxPath)) / 1e6;

  // --- Opening: read whole and scan into the key index.
  {
    double best = 1e18;
    for (int round = 0; round < 3; ++round) {
      auto vessa = makeVessa(dir.path(), defaultFileSystem(), FileWorkMode::Worker);
      // Started once the engine is built and initialised, so only openBox is timed.
      QElapsedTimer t;
      t.start();
      auto box = co_await vessa->openBox<Part>("parts");
      best = std::min(best, millisSince(t));
      co_await box->close();
    }
    // best is in milliseconds, hence the factor 1000: 50 ms for 100,000 records gives 0.50 us per
    // record.
    row(format("open a box of %.0f records", records).c_str(), best,
        format("%.2f us/record", best * 1000 / records),
        format("%.1f MB: read ", fileMB) + format("%.2f ms, ", readMillis(boxPath)) +
            format("copy+sync %.2f ms", copyMillis(boxPath)));
  }

  // --- Memory per entry: what an open box keeps resident per record, beside
  // the records' own objects (built without a box) and the encoded bytes.
  {
    uint64_t before = bench_memory::trimmedResidentBytes();
    double recordsPerEntry = 0;
    {
      std::vector<std::shared_ptr<Part>> parts;
      parts.reserve(size_t(records));
      for (int i = 0; i < records; ++i) parts.push_back(part(i));
      // Measured while the records are still alive. The vector's own buffer of pointers is taken
      // off, which leaves the objects, their names and the shared pointers' bookkeeping.
      const uint64_t held = bench_memory::residentBytes() - before - parts.capacity() * sizeof(parts[0]);
      recordsPerEntry = double(held) / records;
    }
    auto vessa = makeVessa(dir.path(), defaultFileSystem(), FileWorkMode::Worker);
    // The records built above are freed by now. The baseline is taken anew after a trim, as the
    // box could otherwise grow into that freed memory without the growth showing.
    before = bench_memory::trimmedResidentBytes();
    auto box = co_await vessa->openBox<Part>("parts");
    const double resident = double(bench_memory::residentBytes() - before) / records;
    // Turns the megabytes back into bytes per record: a file of 8 MB with 100,000 records gives
    // 80.
    const double encoded = fileMB * 1e6 / records;
    // The goal: at most 200 bytes beyond the encoded bytes.
    const double beyond = resident - encoded;
    // With 250 resident and 80 encoded bytes per entry, 170 lie beyond the encoded ones and the
    // goal is met; with 300 it would be 220 and missed.
    const std::string beside = format("%.0f beyond the encoded ", beyond) +
                               format("%.0f (goal <= 200, ", encoded) +
                               (beyond <= 200 ? std::string("met); ") : std::string("missed); ")) +
                               format("records alone %.0f, ", recordsPerEntry) +
                               format("key index and frames %.0f", resident - recordsPerEntry);
    std::printf("%-46s %14s  %-16s %s\n", "memory per entry of an open box", "",
                format("%.0f B/entry", resident).c_str(), beside.c_str());
    co_await box->close();
  }

  // --- Single puts, one batch each, awaited one after the other.
  struct Variant {
    const char* name;
    std::shared_ptr<FileSystem> fs;
    FileWorkMode mode;
  };
  // The order matters: the two sync rows below subtract by index, 1 minus 3 for the worker and 2
  // minus 4 for inline. A new variant belongs at the end.
  const std::vector<Variant> variants{
      {"durable put, adaptive (the default)", defaultFileSystem(), FileWorkMode::Adaptive},
      {"durable put, worker thread", defaultFileSystem(), FileWorkMode::Worker},
      {"durable put, inline", defaultFileSystem(), FileWorkMode::Inline},
      {"put without sync, worker thread", std::make_shared<NoSyncFileSystem>(), FileWorkMode::Worker},
      {"put without sync, inline", std::make_shared<NoSyncFileSystem>(), FileWorkMode::Inline},
  };
  const int singlePuts = 300;
  std::vector<double> perPut;
  for (const Variant& v : variants) {
    auto vessa = makeVessa(dir.path(), v.fs, v.mode);
    auto box = co_await vessa->openBox<Part>("single");
    // A strategy that always declines keeps an automatic compaction from falling into the timed
    // puts.
    box->setCompactionStrategy([](size_t, size_t) { return false; });
    QElapsedTimer t;
    t.start();
    // The keys run from 0 to 49, so the 300 puts write each key six times and the box stays at 50
    // live records while its file grows.
    for (int i = 0; i < singlePuts; ++i) co_await box->put(i % 50, part(i));
    const double ms = millisSince(t) / singlePuts;
    perPut.push_back(ms);
    row(v.name, ms, "per batch", format("mean of %.0f", singlePuts));
    co_await box->close();
  }
  std::printf("%-46s %11.3f ms  %-16s %s\n", "  cost of the sync per batch (worker)", perPut[1] - perPut[3],
              "", "durable minus without sync");
  std::printf("%-46s %11.3f ms  %-16s %s\n", "  cost of the sync per batch (inline)", perPut[2] - perPut[4],
              "", "durable minus without sync");

  // --- A batch of 1,000 puts.
  {
    auto vessa = makeVessa(dir.path(), defaultFileSystem(), FileWorkMode::Worker);
    auto box = co_await vessa->openBox<Part>("batch");
    box->setCompactionStrategy([](size_t, size_t) { return false; });
    double best = 1e18;
    for (int round = 0; round < 5; ++round) {
      std::vector<std::pair<Key, std::shared_ptr<Part>>> batch;
      // The round serves as generation, so every round writes new names under the same 1,000 keys.
      // The batch is built before the timer starts.
      for (int i = 0; i < 1000; ++i) batch.emplace_back(i, part(i, round));
      QElapsedTimer t;
      t.start();
      co_await box->putAll(std::move(batch));
      best = std::min(best, millisSince(t));
    }
    // No conversion is needed: a total of 3 ms over 1,000 puts is 3 us per put, the same number.
    row("batch of 1,000 puts (durable)", best, format("%.2f us/put", best), "best of 5");
    co_await box->close();
  }

  // --- Reads from the key index.
  {
    auto vessa = makeVessa(dir.path(), defaultFileSystem(), FileWorkMode::Worker);
    auto box = co_await vessa->openBox<Part>("parts");
    const int reads = 1000000;
    // A fixed seed draws the same keys in each run with the same number of records.
    QRandomGenerator random(7);
    std::vector<int> keys(reads);
    // Drawn ahead of the timing, so the generator costs the reads nothing. The values lie between
    // 0 and records - 1, which are exactly the keys written, so the results of get are used
    // without a null test.
    for (int& k : keys) k = int(random.bounded(records));
    int64_t sink = 0;
    QElapsedTimer t;
    t.start();
    for (int k : keys) sink += box->get(k)->stock;
    const double getMs = millisSince(t);
    t.restart();
    // The same numbers serve as positions, valid because the box holds exactly records entries.
    for (int k : keys) sink += box->getAt(size_t(k))->stock;
    const double getAtMs = millisSince(t);
    keepResult = sink;
    row("get by key (random)", getMs, format("%.0f ns/get", getMs * 1e6 / reads),
        std::to_string(reads) + " reads");
    row("getAt (random position)", getAtMs, format("%.0f ns/getAt", getAtMs * 1e6 / reads),
        std::to_string(reads) + " reads");

    // --- Compaction of a file that is half obsolete: every record written
    // a second time.
    box->setCompactionStrategy([](size_t, size_t) { return false; });
    // Automatic compaction is refused just above, so the first frames stay in the file as obsolete
    // ones beside the second set.
    for (int start = 0; start < records; start += 10000) {
      std::vector<std::pair<Key, std::shared_ptr<Part>>> batch;
      for (int i = start; i < std::min(records, start + 10000); ++i) batch.emplace_back(i, part(i, 1));
      co_await box->putAll(std::move(batch));
    }
    const double beforeMB = double(defaultFileSystem()->fileSize(boxPath)) / 1e6;
    // The same bytes, kept aside for the reference figures.
    const std::string reference = dir.filePath("reference.bin").toStdString();
    {
      // Copied before compact runs, since the obsolete half is gone from the box file afterwards.
      // The block destroys the output handle before the reference is read.
      auto bytes = defaultFileSystem()->readWhole(boxPath);
      auto out = defaultFileSystem()->openForWriting(reference);
      out->append(bytes.data(), bytes.size());
    }
    t.restart();
    co_await box->compact();
    const double compactMs = millisSince(t);
    const double read = readMillis(reference);
    const double copy = copyMillis(reference);
    // The size after compaction stands for the live bytes and sets how much of the reference file
    // is written for the floor.
    const uint64_t after = defaultFileSystem()->fileSize(boxPath);
    const double afterMB = double(after) / 1e6;
    // The floor for compaction: the live bytes alone copied to a new synced file.
    const double copyLive = copyMillis(reference, size_t(after));
    // The goal compares compaction with that floor: 90 ms against 75 ms is 1.20x and met.
    row(format("compact %.1f MB, half obsolete", beforeMB).c_str(), compactMs,
        format("to %.1f MB", afterMB), format("read %.2f ms, ", read) + format("copy+sync %.2f ms, ", copy) +
            format("live bytes copy+sync %.2f ms ", copyLive) + format("(%.2fx, ", compactMs / copyLive) +
            (compactMs / copyLive <= 1.5 ? "goal <= 1.5x: met)" : "goal <= 1.5x: missed)"));
    co_await box->close();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // An argument that is not a number becomes 0 and is raised to 1000, as is any smaller count, so
  // the divisions by records are never by zero.
  const int records = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
  // Deferred until app.exec runs the event loop; a quit called before that would have no effect
  // and the program would stay in exec.
  QTimer::singleShot(0, &app, [records] {
    // The number is passed as a parameter, not captured, because a coroutine copies its parameters
    // into its own frame, while captures would die with this temporary lambda at the first
    // suspension.
    [](int n) -> QCoro::Task<void> {
      try {
        co_await run(n);
      } catch (const std::exception& e) {
        // An exception is reported here and control then reaches the quit below, as it does after
        // a normal end; without that the event loop would keep running.
        std::fprintf(stderr, "bench_store: %s\n", e.what());
      }
      QCoreApplication::quit();
    }(records);
  });
  return app.exec();
}
