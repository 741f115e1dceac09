/*
 * Replays a box file's frames in file order into a map sorted by key, so a later frame replaces or
 * erases what an earlier one stored. It ends with the bytes, at a frame that cannot be read, or at
 * one that throws while decoding, and returns what it gathered up to there.
 */
#include "box_file_scan.h"

#include <map>

#include "vessa/binary_reader_impl.h"
#include "vessa/frame.h"

namespace inspector {

BoxFileScan scanBoxFile(const std::vector<uint8_t>& bytes, const vessa::TypeRegistry& registry) {
  BoxFileScan scan;
  scan.fileSize = bytes.size();
  std::map<vessa::Key, LiveEntry, vessa::KeyLess> live;

  vessa::BinaryReaderImpl reader(bytes.data(), bytes.size(), registry);
  while (reader.availableBytes() > 0) {
    // Taken before readFrame() moves the reader on, so it marks the frame's start.
    const uint64_t offset = reader.usedBytes();
    std::optional<vessa::Frame> frame;
    try {
      frame = reader.readFrame();
    } catch (const std::exception& e) {
      scan.undecodableOffset = int64_t(offset);
      scan.undecodableError = e.what();
      break;
    }
    if (!frame) {
      scan.damagedTailOffset = int64_t(offset);
      break;
    }
    ++scan.frames;
    if (frame->deleted) {
      ++scan.deletionFrames;
      live.erase(frame->key);
    } else {
      live[frame->key] = LiveEntry{frame->key, frame->value, offset, frame->length.value_or(0)};
    }
  }

  scan.entries.reserve(live.size());
  for (auto& [key, entry] : live) scan.entries.push_back(std::move(entry));
  return scan;
}

}  // namespace inspector
