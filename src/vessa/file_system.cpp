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

}  // namespace vessa
