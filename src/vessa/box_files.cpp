#include "box_files.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>

#include "buffered_file_reader.h"
#include "errors.h"

namespace vessa {

BoxPaths BoxPaths::of(const std::string& directory, const std::string& boxName, char separator) {
  BoxPaths p;
  p.directory = directory;
  if (!p.directory.empty() && p.directory.back() == separator) p.directory.pop_back();
  const std::string base = p.directory + separator + boxName;
  p.boxFile = base + ".vessa";
  p.compactionFile = base + ".vessac";
  p.lockFile = base + ".lock";
  return p;
}

BoxFiles::BoxFiles(std::shared_ptr<FileSystem> fs, BoxPaths paths, ConsoleSink console)
    : fs_(std::move(fs)), paths_(std::move(paths)), console_(std::move(console)) {}

BoxFiles::~BoxFiles() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; close() is called explicitly where it matters.
  }
}

void BoxFiles::open() {
  std::lock_guard guard(mutex_);
  assert(!lock_);
  if (!fs_->exists(paths_.directory)) fs_->createDirectories(paths_.directory);
  // The lock comes first so that a second opener never touches the files of
  // a box that another process holds (its compaction file in particular).
  lock_ = fs_->lockExclusive(paths_.lockFile);
  try {
    chooseBoxFile();
    openHandles();
  } catch (...) {
    close();
    throw;
  }
}

void BoxFiles::chooseBoxFile() {
  if (fs_->exists(paths_.boxFile)) {
    // An unfinished compaction: the box file is still the whole truth.
    if (fs_->exists(paths_.compactionFile)) fs_->remove(paths_.compactionFile);
    return;
  }
  if (fs_->exists(paths_.compactionFile)) {
    console_("Restoring compacted file.");
    fs_->rename(paths_.compactionFile, paths_.boxFile);
  } else {
    fs_->openForAppend(paths_.boxFile);
  }
  fs_->syncDirectory(paths_.directory);
}

void BoxFiles::openHandles() {
  read_ = fs_->openForReading(paths_.boxFile);
  append_ = fs_->openForAppend(paths_.boxFile);
  writeOffset_ = append_->size();
  dirtyTail_ = false;
}

void BoxFiles::closeHandles() {
  read_.reset();
  append_.reset();
}

std::vector<uint8_t> BoxFiles::readAll() {
  std::lock_guard guard(mutex_);
  if (!read_) openHandles();
  const uint64_t size = append_->size();
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  read_->seek(0);
  const size_t got = read_->read(bytes.data(), bytes.size());
  bytes.resize(got);
  return bytes;
}

size_t BoxFiles::readAt(uint64_t offset, uint8_t* buffer, size_t n) {
  std::lock_guard guard(mutex_);
  if (!read_) openHandles();
  read_->seek(offset);
  return read_->read(buffer, n);
}

std::string BoxFiles::cutTailAt(uint64_t offset, const std::string& stamp) {
  std::lock_guard guard(mutex_);
  if (!read_) openHandles();
  std::string side = paths_.boxFile + ".corrupt-" + stamp;
  for (int n = 1; fs_->exists(side); ++n) {
    side = paths_.boxFile + ".corrupt-" + stamp + "-" + std::to_string(n);
  }
  {
    auto out = fs_->openForWriting(side);
    read_->seek(offset);
    std::vector<uint8_t> chunk(BufferedFileReader::kDefaultBufferSize);
    for (;;) {
      const size_t got = read_->read(chunk.data(), chunk.size());
      if (got > 0) out->append(chunk.data(), got);
      if (got < chunk.size()) break;
    }
    out->sync();
  }
  fs_->syncDirectory(paths_.directory);

  append_->truncate(offset);
  append_->sync();
  append_->setPosition(offset);
  writeOffset_ = offset;
  return side;
}

void BoxFiles::cutBackTo(uint64_t size) {
  append_->truncate(size);
  append_->setPosition(size);
  append_->sync();
}

uint64_t BoxFiles::append(const uint8_t* data, size_t size) {
  std::lock_guard guard(mutex_);
  if (!append_) openHandles();
  if (dirtyTail_) {
    cutBackTo(writeOffset_);
    dirtyTail_ = false;
  }
  const uint64_t start = writeOffset_;
  try {
    append_->setPosition(start);
    append_->append(data, size);
    append_->sync();
  } catch (...) {
    // Bytes of a batch reported as failed must never come back, neither by
    // being read at the next opening nor by a shorter write landing on them.
    dirtyTail_ = true;
    try {
      cutBackTo(start);
      dirtyTail_ = false;
    } catch (...) {
    }
    throw;
  }
  writeOffset_ = start + size;
  return start;
}

BoxFiles::CompactionResult BoxFiles::compact(const std::vector<FrameRange>& ranges) {
  std::lock_guard guard(mutex_);
  if (!read_) openHandles();
  uint64_t newLength = 0;
  try {
    auto out = fs_->openForWriting(paths_.compactionFile);
    // One pass over the box file in large reads; the kept frames are
    // gathered into a second buffer that goes out in large writes. A gap
    // beyond what was read is skipped with a seek, not read.
    constexpr size_t kPiece = 256 * 1024;
    std::unique_ptr<uint8_t[]> in(new uint8_t[kPiece]);
    std::unique_ptr<uint8_t[]> gathered(new uint8_t[kPiece]);
    size_t held = 0;        // bytes of `in` read from the file
    uint64_t inStart = 0;   // their offset in the file
    size_t gatheredBytes = 0;
    read_->seek(0);
    uint64_t readEnd = 0;   // where the read handle stands
    uint64_t lastEnd = 0;
    for (const FrameRange& range : ranges) {
      if (range.offset < lastEnd) throw VessaError("Could not compact box: frames overlap.");
      lastEnd = range.offset + range.length;
      uint64_t at = range.offset;
      size_t left = range.length;
      while (left > 0) {
        if (at < inStart || at >= inStart + held) {
          if (at != readEnd) read_->seek(at);
          inStart = at;
          held = read_->read(in.get(), kPiece);
          readEnd = at + held;
          if (held == 0) throw VessaError("Could not compact box: Unexpected EOF.");
        }
        const size_t take =
            std::min<size_t>(left, static_cast<size_t>(inStart + held - at));
        if (gatheredBytes + take > kPiece) {
          out->append(gathered.get(), gatheredBytes);
          gatheredBytes = 0;
        }
        std::memcpy(gathered.get() + gatheredBytes, in.get() + (at - inStart), take);
        gatheredBytes += take;
        at += take;
        left -= take;
      }
      newLength += range.length;
    }
    if (gatheredBytes > 0) out->append(gathered.get(), gatheredBytes);
    out->sync();
  } catch (...) {
    try {
      if (fs_->exists(paths_.compactionFile)) fs_->remove(paths_.compactionFile);
    } catch (...) {
    }
    throw;
  }

  // Handles are closed before the rename so that it also works where open
  // files cannot be replaced.
  closeHandles();
  try {
    fs_->rename(paths_.compactionFile, paths_.boxFile);
  } catch (...) {
    try {
      if (fs_->exists(paths_.compactionFile)) fs_->remove(paths_.compactionFile);
    } catch (...) {
    }
    try {
      openHandles();
    } catch (...) {
      // The next append reopens them.
    }
    throw;
  }

  CompactionResult result;
  result.newLength = newLength;
  writeOffset_ = newLength;
  dirtyTail_ = false;
  try {
    fs_->syncDirectory(paths_.directory);
  } catch (...) {
    result.lateError = std::current_exception();
  }
  try {
    openHandles();
  } catch (...) {
    if (!result.lateError) result.lateError = std::current_exception();
  }
  return result;
}

void BoxFiles::close() {
  std::lock_guard guard(mutex_);
  closeHandles();
  if (lock_) {
    auto lock = std::move(lock_);
    lock->releaseAndDelete();
  }
}

}  // namespace vessa
