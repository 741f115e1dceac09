#pragma once
// The blocking file work of one box: choosing the box file, the lock, reading
// the file, appending durable batches, cutting off a damaged tail into a side
// file, rewriting the file during compaction, and releasing everything. It
// knows byte ranges only, not frames; StorageBackendVm turns frames into bytes
// and decides on which thread this work runs. Standard C++ over FileSystem.
//
// Durability: append() returns only after the bytes are synced; compaction
// syncs the new file before renaming it over the box file and syncs the
// directory after, so a crash at any moment leaves the old or the new file
// whole. Nothing is appended after bytes of a failed write: they are cut off
// first.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "console_sink.h"
#include "file_system.h"
#include "frame_range.h"

namespace vessa {

struct BoxPaths {
  std::string directory;       // the home directory, without a trailing separator
  std::string boxFile;         // <directory>/<name>.vessa
  std::string compactionFile;  // <directory>/<name>.vessac
  std::string lockFile;        // <directory>/<name>.lock

  static BoxPaths of(const std::string& directory, const std::string& boxName, char separator);
};

class BoxFiles {
 public:
  BoxFiles(std::shared_ptr<FileSystem> fs, BoxPaths paths, ConsoleSink console);
  ~BoxFiles();

  BoxFiles(const BoxFiles&) = delete;
  BoxFiles& operator=(const BoxFiles&) = delete;

  const BoxPaths& paths() const { return paths_; }
  FileSystem& fileSystem() { return *fs_; }

  // Creates the directory, takes the lock (LockHeldError when another holder
  // has it; nothing is touched then), chooses the box file and opens the read
  // and append handles. On any other failure the lock is released and its
  // file deleted before the error goes on.
  void open();

  // The whole box file as it is now.
  std::vector<uint8_t> readAll();
  // Up to n bytes of the box file from `offset`; fewer only at its end.
  size_t readAt(uint64_t offset, uint8_t* buffer, size_t n);

  // Copies the bytes from `offset` to the end into a side file named
  // <box file>.corrupt-<stamp> (with -1, -2... when taken), syncs it, then
  // cuts the box file at `offset`. Returns the side file's path. When the
  // copy fails, the box file is left whole and the error goes on.
  std::string cutTailAt(uint64_t offset, const std::string& stamp);

  // Writes the bytes at the write offset in one write, syncs, and returns
  // the offset of their first byte. On failure the file is cut back to the
  // write offset (or, when even that fails, before the next append) and the
  // error goes on.
  uint64_t append(const uint8_t* data, size_t size);
  uint64_t append(const std::vector<uint8_t>& bytes) { return append(bytes.data(), bytes.size()); }

  struct CompactionResult {
    uint64_t newLength = 0;
    // Set when the new file already replaced the box file but a later step
    // (directory sync, reopening) failed: the caller renumbers, then reports.
    std::exception_ptr lateError;
  };
  // Streams the given ranges (ascending offsets) into the compaction file,
  // syncs it, renames it over the box file, syncs the directory and reopens
  // the handles. Throws when the box file was not replaced; it is then
  // byte-identical to before and the compaction file is gone.
  CompactionResult compact(const std::vector<FrameRange>& ranges);

  // Closes the handles, deletes the lock file and releases the lock. Safe to
  // call more than once.
  void close();

  uint64_t writeOffset() {
    std::lock_guard guard(mutex_);
    return writeOffset_;
  }
  bool isOpen() {
    std::lock_guard guard(mutex_);
    return lock_ != nullptr;
  }

 private:
  void chooseBoxFile();
  void openHandles();
  void closeHandles();
  void cutBackTo(uint64_t size);

  // The backend runs one operation at a time; the lock only matters when a
  // box is torn down (closeNow) while a worker is still inside one.
  std::recursive_mutex mutex_;
  std::shared_ptr<FileSystem> fs_;
  BoxPaths paths_;
  ConsoleSink console_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<ReadableFile> read_;
  std::unique_ptr<WritableFile> append_;
  uint64_t writeOffset_ = 0;
  bool dirtyTail_ = false;  // bytes of a failed write may follow writeOffset_
};

}  // namespace vessa
