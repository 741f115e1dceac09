#include "frame_helper.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "binary_reader_impl.h"
#include "file_system.h"
#include "format.h"
#include "frame.h"
#include "keystore.h"

namespace vessa {
namespace {

// Where a scan of buffered bytes stopped (relative to the bytes given): on
// damage, or at the start of a frame that the bytes cut, or at their end.
struct ScanStop {
  size_t position = 0;
  bool damaged = false;
};

// Scans the whole frames of data[0, size), whose first byte is at file offset
// `base` in a file of `fileSize` bytes. With atEnd, no more bytes follow, so
// a frame cut short is damage rather than a reason to read on.
ScanStop scanFrames(const uint8_t* data, size_t size, uint64_t base, uint64_t fileSize, bool atEnd,
                    Keystore& keystore, const TypeRegistry& registry) {
  // Each frame goes to the key index after the next one is decoded: its
  // slot in the hash index, asked for when it was decoded, has arrived by
  // then instead of stalling the insertion.
  std::optional<Frame> held;
  struct LoadHeld {
    std::optional<Frame>& held;
    Keystore& keystore;
    void operator()() {
      if (!held) return;
      Frame frame = std::move(*held);
      held.reset();
      keystore.load(std::move(frame));
    }
  } loadHeld{held, keystore};
  size_t pos = 0;
  try {
    while (pos < size) {
      const size_t available = size - pos;
      if (available < format::kLengthFieldSize) {
        loadHeld();
        return {pos, atEnd};
      }
      const uint32_t length = format::getUint32(data + pos);
      const uint64_t leftInFile = fileSize > base + pos ? fileSize - (base + pos) : 0;
      if (length < format::kMinFrameLength || length > leftInFile) {
        loadHeld();
        return {pos, true};
      }
      if (length > available) {
        loadHeld();
        return {pos, atEnd};
      }
      BinaryReaderImpl reader(data + pos, length, registry);
      auto frame = reader.readFrame();
      if (!frame) {
        loadHeld();
        return {pos, true};
      }
      frame->offset = static_cast<int64_t>(base + pos);
      keystore.prefetch(frame->key);
      loadHeld();
      held = std::move(frame);
      pos += length;
    }
  } catch (...) {
    // The frames before the one that could not be decoded are in, as when
    // each went in at once.
    loadHeld();
    throw;
  }
  loadHeld();
  return {pos, false};
}

}  // namespace

int64_t FrameHelper::framesFromBytes(const uint8_t* data, size_t size, Keystore& keystore,
                                     const TypeRegistry& registry) {
  const ScanStop stop = scanFrames(data, size, 0, size, /*atEnd=*/true, keystore, registry);
  return stop.damaged ? static_cast<int64_t>(stop.position) : -1;
}

FrameScan::FrameScan(Keystore& keystore, const TypeRegistry& registry, uint64_t fileSize)
    : keystore_(keystore), registry_(registry), fileSize_(fileSize) {}

void FrameScan::feed(const uint8_t* data, size_t n) {
  if (done_ || n == 0) return;
  if (!buffer_.empty()) {
    // The last piece cut a frame: complete it with just the bytes it lacks
    // (copying whole pieces behind it was a tenth of opening a box).
    size_t used = 0;
    while (used < n) {
      size_t lacking = 0;
      if (buffer_.size() < format::kLengthFieldSize) {
        lacking = format::kLengthFieldSize - buffer_.size();
      } else {
        const uint32_t length = format::getUint32(buffer_.data());
        // A length that cannot be right is for the scan to report.
        if (length >= format::kMinFrameLength && length <= fileSize_ - bufferOffset_ &&
            length > buffer_.size()) {
          lacking = length - buffer_.size();
        }
      }
      if (lacking == 0) break;
      const size_t take = std::min(lacking, n - used);
      buffer_.insert(buffer_.end(), data + used, data + used + take);
      used += take;
    }
    scanBuffered(/*atEnd=*/false);
    if (done_ || !buffer_.empty()) return;  // damaged, or still cut: the piece is used up
    data += used;
    n -= used;
    if (n == 0) return;
  }
  // Nothing kept from the last piece: scan the piece where it is and keep
  // only the start of a frame that it cuts.
  const ScanStop stop =
      scanFrames(data, n, bufferOffset_, fileSize_, /*atEnd=*/false, keystore_, registry_);
  bufferOffset_ += stop.position;
  sizeKeyIndex(bufferOffset_);
  if (stop.damaged) {
    recoveryOffset_ = static_cast<int64_t>(bufferOffset_);
    done_ = true;
    return;
  }
  buffer_.assign(data + stop.position, data + n);
}

void FrameScan::finish() {
  if (done_) return;
  scanBuffered(/*atEnd=*/true);
  done_ = true;
}

void FrameScan::scanBuffered(bool atEnd) {
  const ScanStop stop = scanFrames(buffer_.data(), buffer_.size(), bufferOffset_, fileSize_, atEnd,
                                   keystore_, registry_);
  bufferOffset_ += stop.position;
  if (!atEnd) sizeKeyIndex(bufferOffset_);
  if (stop.damaged) {
    recoveryOffset_ = static_cast<int64_t>(bufferOffset_);
    done_ = true;
    buffer_.clear();
    return;
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(stop.position));
}

void FrameScan::sizeKeyIndex(uint64_t scannedUpTo) {
  // The first frames tell the usual frame size, hence about how many keys
  // the file holds: the key index is sized once instead of growing by
  // doubling (each growth a fresh array to fill).
  if (sized_ || scannedUpTo == 0 || keystore_.length() == 0) return;
  sized_ = true;
  const double keysPerByte = double(keystore_.length()) / double(scannedUpTo);
  const double expected =
      std::min(keysPerByte * double(fileSize_), double(fileSize_ / format::kMinFrameLength));
  keystore_.reserve(static_cast<size_t>(expected));
}

int64_t FrameIoHelper::framesFromFile(const std::string& path, Keystore& keystore,
                                      const TypeRegistry& registry) {
  // Through the engine's file-system interface: FileSystemError is a
  // std::system_error carrying the operating system's error number.
  auto fs = defaultFileSystem();
  auto file = fs->openForReading(path);
  FrameScan scan(keystore, registry, fs->fileSize(path));
  std::vector<uint8_t> piece(FrameScan::kPieceSize);
  while (!scan.done()) {
    const size_t got = file->read(piece.data(), piece.size());
    scan.feed(piece.data(), got);
    if (got < piece.size()) break;
  }
  scan.finish();
  return scan.recoveryOffset();
}

}  // namespace vessa
