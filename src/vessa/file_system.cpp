#include "file_system.h"

namespace vessa {

FileSystemError::FileSystemError(const std::string& operation, const std::string& path,
                                 int errorCode, const std::string& reason)
    : std::runtime_error(operation + " \"" + path + "\": " + reason),
      operation_(operation),
      path_(path),
      errorCode_(errorCode) {}

std::string parentDirectory(const std::string& path, char separator) {
  const auto cut = path.find_last_of(separator);
  if (cut == std::string::npos) return ".";
  if (cut == 0) return path.substr(0, 1);
  return path.substr(0, cut);
}

}  // namespace vessa
