#include "storage_backend_vm.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

#include "binary_reader_impl.h"
#include "binary_writer_impl.h"
#include "errors.h"
#include "frame_helper.h"
#include "keystore.h"
#include "type_registry.h"

namespace vessa {

StorageBackendVm::StorageBackendVm(std::unique_ptr<BoxFiles> files, FileWorkMode mode,
                                   ConsoleSink console)
    : files_(std::move(files)), mode_(mode), console_(std::move(console)) {
  writeOffset_ = files_->writeOffset();
}

StorageBackendVm::~StorageBackendVm() { closeNow(); }

QCoro::Task<void> StorageBackendVm::initialize(const TypeRegistry& registry, Keystore& keystore) {
  registry_ = &registry;
  auto files = files_;
  const uint64_t fileSize = files_->writeOffset();
  // The file is read piece by piece on the file-work thread, one piece ahead
  // of the scan, which fills the key index and so stays on this thread. Two
  // buffers take turns: the scan reads one while the next piece lands in the
  // other. A piece already read when the scan wants it costs no wait.
  using Buffer = std::shared_ptr<std::vector<uint8_t>>;
  const size_t pieceSize = static_cast<size_t>(std::min<uint64_t>(fileSize, FrameScan::kPieceSize));
  const Buffer buffers[2] = {std::make_shared<std::vector<uint8_t>>(pieceSize),
                             std::make_shared<std::vector<uint8_t>>(pieceSize)};
  auto readPiece = [mode = mode_, files, fileSize](const Buffer& buffer, uint64_t offset) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(buffer->size(), fileSize - offset));
    return runFileWork<size_t>(
        mode, [files, buffer, offset, n] { return files->readAt(offset, buffer->data(), n); });
  };

  FrameScan scan(keystore, registry, fileSize);
  uint64_t offset = 0;
  int turn = 0;
  std::optional<QCoro::Task<size_t>> nextRead;
  if (fileSize > 0) nextRead.emplace(readPiece(buffers[turn], offset));
  std::exception_ptr scanError;
  while (nextRead) {
    const size_t got = co_await *nextRead;
    nextRead.reset();
    const Buffer& piece = buffers[turn];
    const bool last = got < std::min<uint64_t>(piece->size(), fileSize - offset) ||
                      offset + got >= fileSize;
    offset += got;
    turn = 1 - turn;
    if (!last) nextRead.emplace(readPiece(buffers[turn], offset));
    try {
      scan.feed(piece->data(), got);
    } catch (...) {
      scanError = std::current_exception();
    }
    if (scanError || scan.done()) break;
  }
  // A read still in flight ends before anything else happens to the file
  // (the damaged tail may be cut next).
  if (nextRead) {
    try {
      co_await *nextRead;
    } catch (...) {
      // The scan's outcome (an error or the damage found) is what counts.
    }
  }
  if (scanError) std::rethrow_exception(scanError);
  scan.finish();
  const int64_t recoveryOffset = scan.recoveryOffset();
  if (recoveryOffset != -1) {
    console_("Recovering corrupted box.");
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    const auto cut = static_cast<uint64_t>(recoveryOffset);
    const std::string side = co_await runFileWork<std::string>(
        mode_, [files, cut, stamp] { return files->cutTailAt(cut, stamp); });
    console_("The " + std::to_string(fileSize - cut) + " bytes cut off are kept in " + side +
             ".");
  }
  writeOffset_ = files_->writeOffset();
}

BinaryWriterImpl::Encoded StorageBackendVm::encode(const std::vector<FramePtr>& frames) const {
  if (!registry_) throw BoxClosedError();
  return BinaryWriterImpl::encodeFrames(*registry_, frames);
}

QCoro::Task<void> StorageBackendVm::writeFrames(std::vector<FramePtr> frames,
                                                BinaryWriterImpl::Encoded encoded,
                                                WriteSettled settled) {
  auto self = shared_from_this();
  return sync_.syncWrite<void>([self, frames = std::move(frames), encoded = std::move(encoded),
                                settled = std::move(settled)]() mutable {
    return self->appendEncoded(std::move(frames), std::move(encoded), std::move(settled));
  });
}

QCoro::Task<void> StorageBackendVm::appendEncoded(std::vector<FramePtr> frames,
                                                  BinaryWriterImpl::Encoded encoded,
                                                  WriteSettled settled) {
  std::exception_ptr error;
  try {
    if (closed_) throw BoxClosedError();
    // The bytes go to the file from the writer's own buffer, without a copy.
    auto writer = encoded.writer;
    auto files = files_;
    uint64_t offset = co_await runFileWork<uint64_t>(
        appendMode(writer->size()),
        [files, writer] { return files->append(writer->data(), writer->size()); });
    for (size_t i = 0; i < frames.size(); ++i) {
      frames[i]->length = encoded.lengths[i];
      frames[i]->offset = static_cast<int64_t>(offset);
      offset += encoded.lengths[i];
    }
    writeOffset_ = offset;
  } catch (...) {
    error = std::current_exception();
  }
  if (settled) co_await settled(error);
  if (error) std::rethrow_exception(error);
}

QCoro::Task<std::unordered_map<const Frame*, FramePtr>> StorageBackendVm::readBack(
    std::vector<FramePtr> frames) {
  std::unordered_map<const Frame*, FramePtr> out;
  if (frames.empty() || !registry_ || closed_) co_return out;
  struct Piece {
    uint64_t offset;
    uint32_t length;
    std::vector<uint8_t> bytes;
  };
  auto pieces = std::make_shared<std::vector<Piece>>();
  size_t total = 0;
  for (const FramePtr& frame : frames) {
    pieces->push_back({static_cast<uint64_t>(frame->offset), *frame->length, {}});
    total += *frame->length;
  }
  auto files = files_;
  try {
    co_await runFileWork<void>(appendMode(total), [files, pieces] {
      for (Piece& piece : *pieces) {
        piece.bytes.resize(piece.length);
        piece.bytes.resize(files->readAt(piece.offset, piece.bytes.data(), piece.length));
      }
    });
  } catch (const std::exception& e) {
    console_(std::string("Could not read stored frames back: ") + e.what());
    co_return out;
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& stale = *frames[i];
    const Piece& piece = (*pieces)[i];
    std::optional<Frame> fresh;
    try {
      BinaryReaderImpl reader(piece.bytes.data(), piece.bytes.size(), *registry_);
      fresh = reader.readFrame();
    } catch (const std::exception&) {
      fresh.reset();
    }
    if (!fresh || fresh->deleted || !(fresh->key == stale.key) ||
        piece.bytes.size() != piece.length) {
      console_("Could not read the stored frame of key " + stale.key.toString() + " back.");
      continue;
    }
    out.emplace(&stale, std::make_shared<Frame>(stale.key, std::move(fresh->value), stale.length,
                                                stale.offset));
  }
  co_return out;
}

FileWorkMode StorageBackendVm::appendMode(size_t bytes) const {
  // A small batch is short work: its write and sync cost less on this thread
  // than the two thread wake-ups of a trip to the worker (measured by
  // bench_compare_sqlite), and a record saved from a form is such a batch.
  if (mode_ == FileWorkMode::Adaptive && bytes <= kInlineAppendBytes) return FileWorkMode::Inline;
  return mode_;
}

QCoro::Task<void> StorageBackendVm::compact(FrameSnapshot snapshot, Renumber renumber) {
  if (compactionScheduled_) co_return;
  compactionScheduled_ = true;
  auto self = shared_from_this();
  co_await sync_.syncReadWrite<void>(
      [self, snapshot = std::move(snapshot), renumber = std::move(renumber)]() mutable {
        return self->runCompaction(std::move(snapshot), std::move(renumber));
      });
}

QCoro::Task<void> StorageBackendVm::runCompaction(FrameSnapshot snapshot, Renumber renumber) {
  // Cleared on failure too, so that a later request can try again.
  struct ClearFlag {
    bool& flag;
    ~ClearFlag() { flag = false; }
  } clearFlag{compactionScheduled_};
  if (closed_) throw BoxClosedError();

  // Frames of batches not yet written are not in the snapshot: their own
  // write tasks append them to the new file later.
  auto ranges = std::make_shared<std::vector<FrameRange>>(snapshot());
  const auto byOffset = [](const FrameRange& a, const FrameRange& b) {
    return a.offset < b.offset;
  };
  // In key order they are mostly in file order already.
  if (!std::is_sorted(ranges->begin(), ranges->end(), byOffset)) {
    std::sort(ranges->begin(), ranges->end(), byOffset);
  }
  // A frame listed twice (it cannot be two frames at one offset) is kept once.
  ranges->erase(std::unique(ranges->begin(), ranges->end(),
                            [](const FrameRange& a, const FrameRange& b) {
                              return a.offset == b.offset;
                            }),
                ranges->end());

  auto files = files_;
  const BoxFiles::CompactionResult result = co_await runFileWork<BoxFiles::CompactionResult>(
      mode_, [files, ranges] { return files->compact(*ranges); });

  if (renumber) renumber(OffsetMap(*ranges));
  writeOffset_ = result.newLength;
  if (result.lateError) std::rethrow_exception(result.lateError);
}

QCoro::Task<void> StorageBackendVm::close() {
  auto self = shared_from_this();
  return sync_.syncReadWrite<void>([self]() -> QCoro::Task<void> {
    if (self->closed_) co_return;
    self->closed_ = true;
    auto files = self->files_;
    co_await runFileWork<void>(self->mode_, [files] { files->close(); });
  });
}

void StorageBackendVm::closeNow() {
  closed_ = true;
  try {
    files_->close();
  } catch (...) {
    // Nothing to report to: the opening that failed reports its own error.
  }
}

}  // namespace vessa
