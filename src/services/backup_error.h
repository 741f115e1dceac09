#pragma once
// The one error of backup and restore: its text is the short French message
// the user reads, and it always means that the register was left as it was.

#include <QString>

#include <stdexcept>

class BackupError : public std::runtime_error {
 public:
  explicit BackupError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};
