#pragma once
// Scanning a box file into a box's key index.

#include <cstddef>
#include <cstdint>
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

class FrameIoHelper {
 public:
  // Reads the whole file into memory, then does what framesFromBytes does.
  // A file that cannot be read raises std::system_error.
  static int64_t framesFromFile(const std::string& path, Keystore& keystore,
                                const TypeRegistry& registry);
};

}  // namespace vessa
