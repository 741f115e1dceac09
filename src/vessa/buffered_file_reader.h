#pragma once
// Reads a file forward through one buffer (64000 bytes, enlarged when a
// single request needs more). Used by compaction to stream the box file
// instead of loading it whole.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file_system.h"

namespace vessa {

class BufferedFileReader {
 public:
  static constexpr size_t kDefaultBufferSize = 64000;

  explicit BufferedFileReader(ReadableFile& file, size_t bufferSize = kDefaultBufferSize);

  // Makes sure n bytes are held unread, reading from the file as needed.
  // Returns the number of unread bytes now held (less than n at the end).
  size_t loadBytes(size_t n);

  // Unread bytes held in the buffer.
  size_t remainingInBuffer() const { return held_ - position_; }
  // Position in the file of the next unread byte.
  uint64_t offset() const { return taken_ - remainingInBuffer(); }

  // Moves past n held bytes. Requires n <= remainingInBuffer().
  void skip(size_t n);
  // The next n held bytes, without moving. Requires n <= remainingInBuffer().
  const uint8_t* view(size_t n) const;

 private:
  ReadableFile& file_;
  std::vector<uint8_t> buffer_;
  size_t held_ = 0;      // bytes of buffer_ that hold file data
  size_t position_ = 0;  // next unread byte in buffer_
  uint64_t taken_ = 0;   // bytes read from the file so far
};

}  // namespace vessa
