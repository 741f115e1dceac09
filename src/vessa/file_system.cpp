/*
 * Holds the parts of the file layer that need no platform calls: the error type, default versions
 * of createNew and readRegularFile built on the virtual open methods, and helpers for bounded and
 * unbounded reads. The read functions treat a read that returns less than was asked for as the end
 * of the file, so a ReadableFile must fill the request whenever it can.
 */
#include "file_system.h"
#include "read_within.h"

#include <algorithm>
#include <cerrno>

namespace vessa {
namespace {

// system_error appends the error number's text; the reason is added only
// when it says something else (an injected failure, a check of our own).
std::string describe(const std::string& operation, const std::string& path, int errorCode,
                     const std::string& reason) {
  std::string text = operation + " \"" + path + "\"";
  if (reason != std::generic_category().message(errorCode)) text += " (" + reason + ")";
  return text;
}

}  // namespace

FileSystemError::FileSystemError(const std::string& operation, const std::string& path,
                                 int errorCode, const std::string& reason)
    : std::system_error(std::error_code(errorCode, std::generic_category()),
                        describe(operation, path, errorCode, reason)),
      operation_(operation),
      path_(path),
      errorCode_(errorCode) {}

std::unique_ptr<WritableFile> FileSystem::createNew(const std::string& path) {
  // Not atomic: implementations over a real disk do better.
  if (exists(path)) throw FileSystemError("create", path, EEXIST, "the file exists");
  return openForWriting(path);
}

std::vector<uint8_t> FileSystem::readRegularFile(const std::string& path, uint64_t maxBytes) {
  auto file = openForReading(path);
  // One byte more than the limit is enough to prove a file too large without reading the rest of
  // it.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(maxBytes + 1, 1 << 20)));
  size_t used = 0;
  for (;;) {
    const size_t got = file->read(bytes.data() + used, bytes.size() - used);
    used += got;
    // A buffer not filled means the end was reached. With a limit of 3 MiB the buffer grows from 1
    // to 2 MiB and then to 3 MiB plus one byte; filling that last one exceeds the limit and ends
    // the loop.
    if (used < bytes.size() || used > maxBytes) break;
    bytes.resize(static_cast<size_t>(std::min<uint64_t>(maxBytes + 1, bytes.size() * 2)));
  }
  if (used > maxBytes) throw FileSystemError("read", path, EFBIG, "larger than the limit");
  bytes.resize(used);
  return bytes;
}

// Returns at most size bytes, where size is what the caller measured beforehand. The limit is
// tested before the buffer is allocated, so a huge size costs no memory.
std::vector<uint8_t> readWithin(ReadableFile& file, uint64_t size, uint64_t maxBytes,
                                const std::string& path) {
  if (size > maxBytes) throw FileSystemError("read", path, EFBIG, "larger than the limit");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // Shortens the result if the file has shrunk since it was measured.
  bytes.resize(file.read(bytes.data(), bytes.size()));
  // A file that grew since its size was taken: one byte more says so.
  uint8_t extra = 0;
  if (bytes.size() == size && file.read(&extra, 1) == 1)
    throw FileSystemError("read", path, EFBIG, "larger than the limit");
  return bytes;
}

std::string parentDirectory(const std::string& path, char separator) {
  const auto cut = path.find_last_of(separator);
  // "x" gives ".", "/x" gives "/" and "a/b" gives "a". The root case keeps its separator, since an
  // empty path would not name it.
  if (cut == std::string::npos) return ".";
  if (cut == 0) return path.substr(0, 1);
  return path.substr(0, cut);
}

// The hint only sizes the first read. With a hint of 100 and a file of 130 bytes, the first read
// is full, the next chunk brings 30 and the result is cut to 130. A hint of 0 goes straight to the
// chunks.
std::vector<uint8_t> readToEnd(ReadableFile& file, uint64_t sizeHint) {
  std::vector<uint8_t> bytes(static_cast<size_t>(sizeHint));
  size_t used = file.read(bytes.data(), bytes.size());
  if (used < bytes.size()) {
    bytes.resize(used);
    return bytes;
  }
  constexpr size_t kChunk = 1 << 16;
  for (;;) {
    bytes.resize(used + kChunk);
    const size_t got = file.read(bytes.data() + used, kChunk);
    used += got;
    if (got < kChunk) break;
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace vessa
