#pragma once
// A consistent copy of one open box, as a compacted box file: the live
// frames of the box file, byte for byte, in the order they were written.
//
// The copy is taken inside the box's own file-work order, as one more write
// task: every batch requested before it has been written (or undone) and no
// later batch or compaction starts before the copy has been read, so it holds
// the box as its file held it between two batches. Batches still pending in
// memory are not in it; they are not durable yet.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <qcorotask.h>

namespace vessa {

class BoxBase;
class FileSystem;
class TypeRegistry;

// What a scan of box-file bytes found.
struct BoxScan {
  // The live frames only, in file order: a box file with the same content.
  std::vector<uint8_t> compacted;
  // Keys in the box after every frame is applied.
  size_t liveEntries = 0;
  // -1 when every byte belongs to a good frame; else where the first frame
  // that is cut short or fails its checksum starts (an opening would cut there).
  int64_t damageOffset = -1;
};

// Reads box-file bytes with the engine's frame reader, decoding every value
// (so a record of an unregistered codec raises the reader's error), and
// keeps the last frame of each key that is not deleted.
BoxScan scanBoxBytes(const uint8_t* data, size_t size, const TypeRegistry& registry);

// The box's file as it stands between batches, compacted; see above. Reads
// the box file through fs. Fails with "Box has already been closed." on a
// closed box and with the file system's error when the file cannot be read.
QCoro::Task<BoxScan> snapshotBox(BoxBase& box, FileSystem& fs);

}  // namespace vessa
