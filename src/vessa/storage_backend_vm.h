#pragma once
// The file backend of one open box: the only component that touches the box's
// files (through BoxFiles). It loads the file into the key index, appends
// write batches, rewrites the file during compaction and releases everything
// on close. Its ReadWriteSync puts this work in order: appends one after the
// other in request order, compaction and close each alone.
//
// Frames are encoded (by the box, when a batch begins) and offsets assigned
// on the calling (GUI) thread; only
// bytes cross to the file work, which runs inline or on a worker
// (FileWorkMode). In the Adaptive mode batches of at most kInlineAppendBytes
// are written inline and all other work goes to the worker.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <qcorotask.h>

#include "binary_writer_impl.h"
#include "box_files.h"
#include "file_work.h"
#include "frame.h"
#include "read_write_sync.h"

namespace vessa {

class Keystore;
class TypeRegistry;

class StorageBackendVm : public std::enable_shared_from_this<StorageBackendVm> {
 public:
  // Called inside the serialised write task once the append has succeeded
  // (null) or failed (the error), before the next write task starts: this is
  // where the box commits or cancels its oldest pending batch, so that the
  // order of confirmations always matches the order of batches.
  // It may wait (for readBack()); the next write task starts after it.
  using WriteSettled = std::function<QCoro::Task<void>(std::exception_ptr error)>;

  StorageBackendVm(std::unique_ptr<BoxFiles> files, FileWorkMode mode, ConsoleSink console);
  ~StorageBackendVm();

  const std::string& path() const { return files_->paths().boxFile; }
  const BoxPaths& paths() const { return files_->paths(); }
  FileWorkMode fileWorkMode() const { return mode_; }

  // Reads the box file and scans it into the keystore; a damaged or cut tail
  // is copied to a side file and cut off ("Recovering corrupted box.").
  // Called once, right after BackendManager::open.
  QCoro::Task<void> initialize(const TypeRegistry& registry, Keystore& keystore);

  // Encodes a batch for writeFrames(); throws, changing nothing, for a key
  // or value the format cannot store. Needs initialize() first.
  BinaryWriterImpl::Encoded encode(const std::vector<FramePtr>& frames) const;

  // Appends the encoded frames in one durable write and gives each its
  // length and offset. On failure nothing of the batch stays in the file.
  QCoro::Task<void> writeFrames(std::vector<FramePtr> frames, BinaryWriterImpl::Encoded encoded,
                                WriteSettled settled = {});

  // Reads the given frames of the box file again, each at its offset, and
  // decodes them; gives the new frames by the frame they stand for. Only for
  // the settle step of a write task, which keeps compaction from moving them
  // meanwhile. A frame that cannot be read back is left out (with a console
  // line); this never fails.
  QCoro::Task<std::unordered_map<const Frame*, FramePtr>> readBack(std::vector<FramePtr> frames);

  // The frames to keep, asked for when the compaction starts: the key index's
  // written entries, plus the frames displaced by batches that are still
  // pending (a batch that fails later falls back on them, so they must stay
  // in the file). In any order; a range listed twice is kept once.
  using FrameSnapshot = std::function<std::vector<FrameRange>()>;
  // Called once the new file has replaced the old one: every frame kept
  // moves to its new offset.
  using Renumber = std::function<void(const OffsetMap&)>;

  // Rewrites the box file with the snapshot's frames (after all earlier file
  // work; later work waits for it) and has them renumbered. One compaction
  // at a time serves all requests.
  QCoro::Task<void> compact(FrameSnapshot snapshot, Renumber renumber);

  // Closes the handles and deletes the lock file, after all earlier work.
  QCoro::Task<void> close();

  // Closes at once, without waiting for queued work; for an opening that
  // failed half-way.
  void closeNow();

  bool isCompactionScheduled() const { return compactionScheduled_; }
  uint64_t writeOffset() const { return writeOffset_; }

 private:
  static constexpr size_t kInlineAppendBytes = 64 * 1024;
  FileWorkMode appendMode(size_t bytes) const;
  QCoro::Task<void> appendEncoded(std::vector<FramePtr> frames, BinaryWriterImpl::Encoded encoded,
                                  WriteSettled settled);
  QCoro::Task<void> runCompaction(FrameSnapshot snapshot, Renumber renumber);

  std::shared_ptr<BoxFiles> files_;
  FileWorkMode mode_;
  ConsoleSink console_;
  const TypeRegistry* registry_ = nullptr;
  ReadWriteSync sync_;
  uint64_t writeOffset_ = 0;
  bool compactionScheduled_ = false;
  bool closed_ = false;
};

}  // namespace vessa
