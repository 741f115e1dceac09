#pragma once
// Scanning a box file into a box's key index.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vessa {

class Keystore;
class TypeRegistry;

class FrameHelper {
 public:
  // Reads frames from offset 0 and inserts each into the keystore without a
  // change event. Returns -1 when every byte belongs to a good frame, else the
  // offset of the first frame that is cut short or fails its checksum (the
  // recovery offset: the file is to be cut there). A frame with a correct
  // checksum whose content cannot be decoded raises the decoder's error.
  static int64_t framesFromBytes(const uint8_t* data, size_t size, Keystore& keystore,
                                 const TypeRegistry& registry);
  static int64_t framesFromBytes(const std::vector<uint8_t>& bytes, Keystore& keystore,
                                 const TypeRegistry& registry) {
    return framesFromBytes(bytes.data(), bytes.size(), keystore, registry);
  }
};

// The same scan over a file handed over piece by piece, so that opening a
// large box needs a small buffer or two instead of a copy of the whole file
// (on a cold process, faulting in the pages of a whole-file buffer took
// longer than decoding its frames), and reading the next piece can overlap
// the scan of this one.
//
//   FrameScan scan(keystore, registry, fileSize);
//   while (more bytes && !scan.done()) scan.feed(piece, n);
//   scan.finish();
//   scan.recoveryOffset();
class FrameScan {
 public:
  // The size of the pieces that box opening reads.
  static constexpr size_t kPieceSize = 256 * 1024;

  // fileSize bounds the frames: a length field reaching past it marks damage
  // at once, without buffering up to a corrupt length.
  FrameScan(Keystore& keystore, const TypeRegistry& registry, uint64_t fileSize);

  // Scans the next n bytes of the file along with any frame start kept from
  // the previous piece; a frame cut by the end of the piece waits for the
  // next one. Ignored once done(). May raise the decoder's error.
  void feed(const uint8_t* data, size_t n);
  // No more bytes come: a frame still incomplete is damage.
  void finish();
  // Damage was found, or finish() was called: more bytes change nothing.
  bool done() const { return done_; }
  // Valid once done(): -1, or the offset where the file is to be cut.
  int64_t recoveryOffset() const { return recoveryOffset_; }

 private:
  void scanBuffered(bool atEnd);
  void sizeKeyIndex(uint64_t scannedUpTo);

  Keystore& keystore_;
  const TypeRegistry& registry_;
  uint64_t fileSize_;
  std::vector<uint8_t> buffer_;  // bytes fed and not yet scanned: a frame's start
  uint64_t bufferOffset_ = 0;    // the file offset of buffer_[0]
  bool done_ = false;
  bool sized_ = false;  // the key index was given its expected size
  int64_t recoveryOffset_ = -1;
};

class FrameIoHelper {
 public:
  // Reads the file piece by piece and does what framesFromBytes does.
  // A file that cannot be read raises std::system_error.
  static int64_t framesFromFile(const std::string& path, Keystore& keystore,
                                const TypeRegistry& registry);
};

}  // namespace vessa
