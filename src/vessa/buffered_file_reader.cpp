/*
 * Serves forward reads from a buffer whose unread part is [position_, held_): loadBytes fills it,
 * view looks at it and skip consumes it. A pointer from view is good only until the next
 * loadBytes, which may move or replace the buffer.
 */
#include "buffered_file_reader.h"

#include <cassert>
#include <cstring>

namespace vessa {

BufferedFileReader::BufferedFileReader(ReadableFile& file, size_t bufferSize)
    : file_(file), buffer_(bufferSize) {}

size_t BufferedFileReader::loadBytes(size_t n) {
  size_t unread = remainingInBuffer();
  if (unread >= n) return unread;
  if (buffer_.size() < n) {
    std::vector<uint8_t> larger(n);
    std::memcpy(larger.data(), buffer_.data() + position_, unread);
    buffer_.swap(larger);
  } else if (position_ > 0) {
    // The ranges can overlap, hence memmove. With 4000 of 64000 bytes unread, this frees room for
    // 60000 more.
    std::memmove(buffer_.data(), buffer_.data() + position_, unread);
  }
  position_ = 0;
  held_ = unread;
  const size_t got = file_.read(buffer_.data() + held_, buffer_.size() - held_);
  held_ += got;
  taken_ += got;
  return held_;
}

void BufferedFileReader::skip(size_t n) {
  assert(n <= remainingInBuffer());
  position_ += n;
}

const uint8_t* BufferedFileReader::view(size_t n) const {
  assert(n <= remainingInBuffer());
  (void)n;
  return buffer_.data() + position_;
}

}  // namespace vessa
