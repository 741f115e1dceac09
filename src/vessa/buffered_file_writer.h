#pragma once
// Gathers small writes into one buffer and writes it out once it holds the
// flush threshold (64000 bytes) or more. Used by compaction.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file_system.h"

namespace vessa {

class BufferedFileWriter {
 public:
  static constexpr size_t kFlushThreshold = 64000;

  explicit BufferedFileWriter(WritableFile& file, size_t flushThreshold = kFlushThreshold);

  void write(const uint8_t* data, size_t n);
  // Writes out whatever is held.
  void flush();

  uint64_t bytesWritten() const { return written_ + pending_.size(); }

 private:
  WritableFile& file_;
  size_t threshold_;
  std::vector<uint8_t> pending_;
  uint64_t written_ = 0;
};

}  // namespace vessa
