#include "frame_helper.h"

#include <memory>

#include "binary_reader_impl.h"
#include "file_system.h"
#include "frame.h"
#include "keystore.h"

namespace vessa {

int64_t FrameHelper::framesFromBytes(const uint8_t* data, size_t size, Keystore& keystore,
                                     const TypeRegistry& registry) {
  BinaryReaderImpl reader(data, size, registry);
  while (reader.availableBytes() > 0) {
    const size_t offset = reader.usedBytes();
    auto frame = reader.readFrame();
    if (!frame) return static_cast<int64_t>(offset);
    keystore.insert(std::make_shared<Frame>(std::move(*frame)), /*notify=*/false);
  }
  return -1;
}

int64_t FrameIoHelper::framesFromFile(const std::string& path, Keystore& keystore,
                                      const TypeRegistry& registry) {
  // Through the engine's file-system interface: FileSystemError is a
  // std::system_error carrying the operating system's error number.
  const std::vector<uint8_t> bytes = defaultFileSystem()->readWhole(path);
  return FrameHelper::framesFromBytes(bytes, keystore, registry);
}

}  // namespace vessa
