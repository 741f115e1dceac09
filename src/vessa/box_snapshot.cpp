/*
 * Builds a compacted copy of a box in two steps. snapshotBox queues an empty write task and reads
 * the whole file in its settle step, then hands the bytes to scanBoxBytes. That scan replays the
 * frames into a map from key to byte range and copies the surviving ranges, so no frame is encoded
 * anew.
 */
#include "box_snapshot.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>

#include "binary_reader_impl.h"
#include "box_base.h"
#include "errors.h"
#include "file_system.h"
#include "file_work.h"
#include "storage_backend_vm.h"
#include "vessa_impl.h"

namespace vessa {

BoxScan scanBoxBytes(const uint8_t* data, size_t size, const TypeRegistry& registry) {
  struct Span {
    uint64_t offset;
    uint32_t length;
  };
  std::unordered_map<Key, Span, KeyHash> live;
  BoxScan scan;
  BinaryReaderImpl reader(data, size, registry);
  while (reader.availableBytes() > 0) {
    // Taken before readFrame moves the reader, since both the span and damageOffset need the
    // frame's start.
    const size_t start = reader.usedBytes();
    std::optional<Frame> frame = reader.readFrame();
    if (!frame) {
      scan.damageOffset = static_cast<int64_t>(start);
      // Nothing after the damaged frame is looked at; the frames before it still make up the
      // result.
      break;
    }
    if (frame->deleted)
      live.erase(frame->key);
    else
      live.insert_or_assign(frame->key, Span{static_cast<uint64_t>(start), *frame->length});
  }
  std::vector<Span> spans;
  spans.reserve(live.size());
  size_t total = 0;
  for (const auto& [key, span] : live) {
    spans.push_back(span);
    total += span.length;
  }
  // File order, as compaction keeps it.
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.offset < b.offset; });
  scan.compacted.reserve(total);
  for (const Span& span : spans)
    scan.compacted.insert(scan.compacted.end(), data + span.offset,
                          data + span.offset + span.length);
  scan.liveEntries = spans.size();
  return scan;
}

QCoro::Task<BoxScan> snapshotBox(BoxBase& box, FileSystem& fs) {
  if (!box.isOpen()) throw BoxClosedError();
  if (!box.owner()) throw BoxClosedError();
  // This reference is used again after the wait, so the registry must outlive the task, as must
  // box and fs.
  const TypeRegistry& registry = box.owner()->registry();
  StorageBackendVm& backend = box.backend();
  const std::string path = backend.path();
  const FileWorkMode mode =
      backend.fileWorkMode() == FileWorkMode::Inline ? FileWorkMode::Inline : FileWorkMode::Worker;

  // An empty batch is a write task like any other: it starts once every
  // earlier write and compaction has ended, and the next one waits until its
  // settle step returns. The file is read inside that step.
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  // Shared between this coroutine and the settle step. A failed read is parked here instead of
  // leaving the settle step, and is rethrown once the write task is over.
  auto readError = std::make_shared<std::exception_ptr>();
  FileSystem* files = &fs;
  auto readFile = [bytes, readError, files, path,
                   mode](std::exception_ptr appendError) -> QCoro::Task<void> {
    if (appendError) co_return;  // reported by the write task itself
    try {
      *bytes = co_await runFileWork<std::vector<uint8_t>>(
          mode, [files, path] { return files->readWhole(path); });
    } catch (...) {
      *readError = std::current_exception();
    }
  };
  co_await backend.writeFrames({}, backend.encode({}), std::move(readFile));
  if (*readError) std::rethrow_exception(*readError);
  // Scanning after the settle step has returned means that decoding does not hold up later writes.
  co_return scanBoxBytes(bytes->data(), bytes->size(), registry);
}

}  // namespace vessa
