#pragma once
// The batches that the crash test's child writes, so that the test can tell
// what a box must hold after any number of them. Batch n deletes a key every
// third time, rewrites two keys (so that compaction has obsolete frames to
// drop) and ends with the counter key holding n: a box holding counter n
// holds batches 1..n, and possibly the first frames of batch n+1.

#include <cstdint>
#include <string>
#include <vector>

#include "key.h"
#include "value.h"

namespace vessa {

inline const Key kCounterKey{"n"};
constexpr int kCrashKeys = 300;
constexpr int kCompactEvery = 25;

struct CrashFrame {
  Key key;
  Value value;
  bool deleted = false;
};

inline std::vector<CrashFrame> crashBatch(int64_t n) {
  std::vector<CrashFrame> frames;
  if (n % 3 == 0) frames.push_back({Key(int64_t((n * 11) % kCrashKeys)), Value(), true});
  frames.push_back({Key(int64_t((n * 7) % kCrashKeys)),
                    Value(std::string(120, char('a' + n % 26)) + std::to_string(n)), false});
  frames.push_back({Key(int64_t((n * 13 + 5) % kCrashKeys)), Value(int64_t{n}), false});
  frames.push_back({kCounterKey, Value(int64_t{n}), false});
  return frames;
}

}  // namespace vessa
