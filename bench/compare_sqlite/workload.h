#pragma once
// What both sides of the comparison run: the records, the figures to report
// and a stopwatch.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "article.h"

namespace bench {

// One ~100-byte record, the same for both sides.
inline std::shared_ptr<Article> makeArticle(int64_t i) {
  return std::make_shared<Article>(
      QStringLiteral("Consommables"), QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')),
      100 + i % 50, 20, 200, 30, 5.99 + double(i % 100) / 100.0,
      QStringLiteral("Gants de protection taille L, lot %1").arg(i % 997));
}

struct Figures {
  double loadMs = 0;              // open and read every record into objects
  double durableWriteUs = 0;      // one record, synced, per write
  double batchMs = 0;             // 1,000 records in one batch (median)
  double readByKeyNs = 0;         // one record by key, as an object
  double readByPositionNs = 0;    // one record by position in key order
  double deleteHalfCompactMs = 0; // delete 50% then compact / VACUUM
  uint64_t sizeBefore = 0;        // bytes on disk before the deletions
  uint64_t sizeAfter = 0;         // and after compaction
  // Memory per entry, engine only: resident bytes that an open box of the
  // records adds, per record; the records' objects alone, built without a
  // box; and the encoded bytes (the box file's size per record).
  double residentPerEntry = 0;
  double recordsPerEntry = 0;
  double encodedPerEntry = 0;
};

struct Config {
  int64_t records = 100000;
  int durableWrites = 200;
  int batchSize = 1000;
  int batchRounds = 9;  // batches of fresh keys; the median is reported
  int keyReads = 200000;
  int positionReadsEngine = 200000;
  int positionReadsSqlite = 2000;  // each is a scan of the index
};

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double ms() const { return ns() / 1e6; }
  double ns() const {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count());
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

inline double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Pseudo-random key sequence shared by both sides so that they read the same keys.
inline std::vector<int64_t> randomKeys(int count, int64_t range, uint64_t seed = 42) {
  std::vector<int64_t> out;
  out.reserve(count);
  uint64_t x = seed;
  for (int i = 0; i < count; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    out.push_back(int64_t(x % uint64_t(range)));
  }
  return out;
}

}  // namespace bench
