#pragma once
#include <cstdint>
#include <string>

namespace bench {
struct PhysicalFigures {
  double readMs = 0;   // sequential read of the whole file into memory
  double writeMs = 0;  // sequential write of the same bytes, then fdatasync
  double syncUs = 0;   // one small append followed by fdatasync
};
// Measures the disk under the benchmarks with a file of `bytes` bytes.
PhysicalFigures measurePhysical(const std::string& dir, uint64_t bytes);
}  // namespace bench
