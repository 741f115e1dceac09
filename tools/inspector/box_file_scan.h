#pragma once
// Reads a box file's bytes the way the engine does when it opens the box, but
// without a box: which entries are live, how many frames are obsolete, where a
// damaged tail begins, and which frame (if any) cannot be decoded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vessa/key.h"
#include "vessa/type_registry.h"
#include "vessa/value.h"

namespace inspector {

struct LiveEntry {
  vessa::Key key;
  vessa::Value value;
  uint64_t offset = 0;  // of the frame that holds the entry
  uint32_t length = 0;
};

struct BoxFileScan {
  uint64_t fileSize = 0;
  uint64_t frames = 0;          // good frames, deletion frames included
  uint64_t deletionFrames = 0;
  std::vector<LiveEntry> entries;  // in key order

  // First frame that is cut short or fails its checksum; the engine cuts the
  // file there when it opens the box. -1 when every byte is readable.
  int64_t damagedTailOffset = -1;

  // A frame whose checksum is right but whose content cannot be decoded: the
  // engine refuses to open such a box. Scanning stops there.
  int64_t undecodableOffset = -1;
  std::string undecodableError;

  // Frames a compaction would drop: replaced entries and deletions.
  uint64_t obsoleteFrames() const { return frames - entries.size(); }
};

BoxFileScan scanBoxFile(const std::vector<uint8_t>& bytes, const vessa::TypeRegistry& registry);

}  // namespace inspector
