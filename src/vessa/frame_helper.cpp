#include "frame_helper.h"

#include <cerrno>
#include <fstream>
#include <memory>
#include <system_error>

#include "binary_reader_impl.h"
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
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    throw std::system_error(errno ? errno : ENOENT, std::generic_category(),
                            "Cannot open box file " + path);
  }
  const std::streamoff size = in.tellg();
  if (size < 0) throw std::system_error(EIO, std::generic_category(), "Cannot read box file " + path);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    throw std::system_error(EIO, std::generic_category(), "Cannot read box file " + path);
  }
  return FrameHelper::framesFromBytes(bytes, keystore, registry);
}

}  // namespace vessa
