#pragma once
// Errors raised by the storage engine. Messages are fixed English texts that
// callers and tests compare literally.

#include <stdexcept>
#include <string>

namespace vessa {

// Misuse of the engine or damaged data. what() reads "VessaError: " + message.
class VessaError : public std::runtime_error {
 public:
  explicit VessaError(const std::string& message)
      : std::runtime_error("VessaError: " + message), message_(message) {}
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// A box whose lock file is held by another process (another running copy of
// the application over the same folder).
class BoxLockedError : public VessaError {
 public:
  explicit BoxLockedError(const std::string& boxName)
      : VessaError("Box \"" + boxName + "\" is already open in another process."),
        boxName_(boxName) {}
  const std::string& boxName() const noexcept { return boxName_; }

 private:
  std::string boxName_;
};

// A read or write of a box after its close (the data service closes every
// box while a backup is restored, and at the end).
class BoxClosedError : public VessaError {
 public:
  BoxClosedError() : VessaError("Box has already been closed.") {}
};

// A read that needs more bytes than remain, or a position outside a box.
class RangeError : public std::out_of_range {
 public:
  explicit RangeError(const std::string& message = "Not enough bytes available.")
      : std::out_of_range(message) {}
};

// Text bytes that are not valid UTF-8; malformed bytes are never replaced.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stored record whose required field is missing or of the wrong kind.
class TypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument the engine refuses outright (a null key, for one).
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace vessa
