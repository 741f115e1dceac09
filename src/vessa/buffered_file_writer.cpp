/*
 * Collects bytes in pending_ and appends them to the file in large pieces; the owner must call
 * flush at the end to write the rest.
 */
#include "buffered_file_writer.h"

namespace vessa {

BufferedFileWriter::BufferedFileWriter(WritableFile& file, size_t flushThreshold)
    : file_(file), threshold_(flushThreshold) {
  pending_.reserve(threshold_);
}

void BufferedFileWriter::write(const uint8_t* data, size_t n) {
  pending_.insert(pending_.end(), data, data + n);
  if (pending_.size() >= threshold_) flush();
}

void BufferedFileWriter::flush() {
  if (pending_.empty()) return;
  file_.append(pending_.data(), pending_.size());
  // Counted only after append returns, so a throw leaves bytesWritten() unchanged.
  written_ += pending_.size();
  pending_.clear();
}

}  // namespace vessa
