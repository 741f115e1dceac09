#include "file_system.h"

namespace vessa {
namespace {

// system_error appends the error number's text; the reason is added only
// when it says something else (an injected failure, a check of our own).
std::string describe(const std::string& operation, const std::string& path, int errorCode,
                     const std::string& reason) {
  std::string text = operation + " \"" + path + "\"";
  if (reason != std::generic_category().message(errorCode)) text += " (" + reason + ")";
  return text;
}

}  // namespace

FileSystemError::FileSystemError(const std::string& operation, const std::string& path,
                                 int errorCode, const std::string& reason)
    : std::system_error(std::error_code(errorCode, std::generic_category()),
                        describe(operation, path, errorCode, reason)),
      operation_(operation),
      path_(path),
      errorCode_(errorCode) {}

std::string parentDirectory(const std::string& path, char separator) {
  const auto cut = path.find_last_of(separator);
  if (cut == std::string::npos) return ".";
  if (cut == 0) return path.substr(0, 1);
  return path.substr(0, cut);
}

std::vector<uint8_t> readToEnd(ReadableFile& file, uint64_t sizeHint) {
  std::vector<uint8_t> bytes(static_cast<size_t>(sizeHint));
  size_t used = file.read(bytes.data(), bytes.size());
  if (used < bytes.size()) {
    bytes.resize(used);
    return bytes;
  }
  constexpr size_t kChunk = 1 << 16;
  for (;;) {
    bytes.resize(used + kChunk);
    const size_t got = file.read(bytes.data() + used, kChunk);
    used += got;
    if (got < kChunk) break;
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace vessa
