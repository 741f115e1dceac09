#pragma once
// A file the user named (a saved document, an exported register) that could
// not be written whole. ornavel::userMessage() says why in French; the file
// system's own error stays here for the debug console.

#include <QFileDevice>

#include <stdexcept>
#include <string>

namespace ornavel {

class FileWriteError : public std::runtime_error {
 public:
  explicit FileWriteError(QFileDevice::FileError cause, const std::string& detail = {})
      : std::runtime_error("File write failed (" + std::to_string(int(cause)) + ")" +
                           (detail.empty() ? std::string() : ": " + detail)),
        cause_(cause) {}

  // The path is one of the register's own files (register_files.h): refused
  // before anything is written.
  static FileWriteError ownRegisterFile() {
    FileWriteError error(QFileDevice::NoError, "one of the register's own files");
    error.ownRegisterFile_ = true;
    return error;
  }

  QFileDevice::FileError cause() const { return cause_; }
  bool isOwnRegisterFile() const { return ownRegisterFile_; }

 private:
  QFileDevice::FileError cause_;
  bool ownRegisterFile_ = false;
};

}  // namespace ornavel
