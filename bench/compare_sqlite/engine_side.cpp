#include "engine_side.h"

#include <QCoreApplication>
#include <qcorotask.h>

#include <filesystem>

#include "binary_reader_impl.h"
#include "register_adapters.h"
#include "resident_memory.h"
#include "vessa_impl.h"
#include "wait_for_task.h"

namespace bench {

namespace {

using ornavel::waitForTask;

uint64_t fileSize(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

}  // namespace

Figures runEngine(const std::string& dir, const Config& config, vessa::FileWorkMode mode) {
  Figures f;
  vessa::VessaImpl engine(vessa::defaultFileSystem(), mode);
  registerRecordAdapters(engine);
  engine.init(dir);
  const std::string boxFile = dir + "/bench.vessa";

  // Fill the box in batches so that the file holds one frame per record.
  {
    auto box = waitForTask(engine.openBox<Article>("bench"));
    const int64_t chunk = 10000;
    for (int64_t start = 0; start < config.records; start += chunk) {
      std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> entries;
      for (int64_t i = start; i < std::min(config.records, start + chunk); ++i)
        entries.emplace_back(vessa::Key(i), makeArticle(i));
      waitForTask(box->putAll(std::move(entries)));
    }
    waitForTask(box->close());
  }

  f.encodedPerEntry = double(fileSize(boxFile)) / double(config.records);
  // The records' own objects, decoded from the same file without a box.
  {
    std::vector<vessa::Value> records;
    records.reserve(size_t(config.records));
    const uint64_t before = bench_memory::trimmedResidentBytes();
    {
      vessa::BinaryReaderImpl reader(vessa::defaultFileSystem()->readWhole(boxFile),
                                     engine.registry());
      while (auto frame = reader.readFrame()) records.push_back(std::move(frame->value));
    }
    // The file's bytes are gone again; the vector that holds the values
    // here is no part of a record.
    const uint64_t held = bench_memory::trimmedResidentBytes() - before -
                          uint64_t(records.capacity() * sizeof(vessa::Value));
    f.recordsPerEntry = double(held) / double(config.records);
  }
  // What an open box of the records keeps resident, opened once on its own
  // so that the timed opening below finds the heap as it did before.
  {
    const uint64_t before = bench_memory::trimmedResidentBytes();
    auto box = waitForTask(engine.openBox<Article>("bench"));
    // Trimmed again: what the opening used and gave back does not count.
    f.residentPerEntry =
        double(bench_memory::trimmedResidentBytes() - before) / double(config.records);
    waitForTask(box->close());
  }

  {
    Stopwatch sw;
    auto box = waitForTask(engine.openBox<Article>("bench"));
    f.loadMs = sw.ms();
    if (int64_t(box->length()) != config.records) qFatal("engine: wrong record count after load");
  }
  auto box = engine.box<Article>("bench");

  {
    int64_t key = config.records;
    Stopwatch sw;
    for (int i = 0; i < config.durableWrites; ++i, ++key)
      waitForTask(box->put(vessa::Key(key), makeArticle(key)));
    f.durableWriteUs = sw.ns() / 1e3 / config.durableWrites;
  }

  {
    std::vector<double> times;
    for (int round = 0; round < config.batchRounds; ++round) {
      std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> entries;
      const int64_t base = config.records * 2 + int64_t(round) * config.batchSize;
      for (int64_t i = 0; i < config.batchSize; ++i)
        entries.emplace_back(vessa::Key(base + i), makeArticle(base + i));
      Stopwatch sw;
      waitForTask(box->putAll(std::move(entries)));
      times.push_back(sw.ms());
    }
    f.batchMs = medianOf(times);
  }

  {
    const auto keys = randomKeys(config.keyReads, config.records);
    int64_t sink = 0;
    Stopwatch sw;
    for (int64_t k : keys) sink += box->get(vessa::Key(k))->stockMini;
    f.readByKeyNs = sw.ns() / double(keys.size());
    if (sink == 0) qFatal("engine: nothing read");
  }

  {
    const auto positions = randomKeys(config.positionReadsEngine, config.records, 7);
    int64_t sink = 0;
    Stopwatch sw;
    for (int64_t p : positions) sink += box->getAt(size_t(p))->stockMini;
    f.readByPositionNs = sw.ns() / double(positions.size());
    if (sink == 0) qFatal("engine: nothing read");
  }

  f.sizeBefore = fileSize(boxFile);
  {
    std::vector<vessa::Key> keys;
    for (int64_t i = 0; i < config.records; i += 2) keys.emplace_back(i);
    Stopwatch sw;
    waitForTask(box->deleteAll(std::move(keys)));  // the compaction check may run here already
    waitForTask(box->compact());
    f.deleteHalfCompactMs = sw.ms();
  }
  f.sizeAfter = fileSize(boxFile);
  waitForTask(box->close());
  return f;
}

}  // namespace bench
