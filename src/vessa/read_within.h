#pragma once
// The capped read behind FileSystem::readRegularFile, shared by the
// platforms' implementations.

#include <cstdint>
#include <string>
#include <vector>

#include "file_system.h"

namespace vessa {

// Reads a file of `size` bytes (its size when opened) that must hold at most
// maxBytes: FileSystemError EFBIG, without reading it all, when it holds more
// or has grown past its size since.
std::vector<uint8_t> readWithin(ReadableFile& file, uint64_t size, uint64_t maxBytes,
                                const std::string& path);

}  // namespace vessa
