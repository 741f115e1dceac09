// The POSIX implementation of FileSystem: the only file of the engine that
// calls the operating system. A Win32 implementation would sit beside it as
// win32_file_system.cpp (see file_system.h for the calls it maps to) and be
// chosen by defaultFileSystem() under _WIN32.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "file_system.h"
#include "read_within.h"

namespace vessa {
namespace {

// EWOULDBLOCK becomes LockHeldError, so a caller of lockExclusive can tell a held lock from other
// failures. The code is passed in because errno may change before the error is built.
[[noreturn]] void throwErrno(const char* operation, const std::string& path, int code) {
  const std::string reason = std::system_category().message(code);
  if (code == EWOULDBLOCK) throw LockHeldError(operation, path, code, reason);
  throw FileSystemError(operation, path, code, reason);
}

// Retries when a signal interrupts the open. O_CLOEXEC keeps the descriptor out of programs
// started by exec; mode matters only with O_CREAT and is still narrowed by the umask.
int openOrThrow(const char* operation, const std::string& path, int flags, mode_t mode = 0644) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwErrno(operation, path, errno);
  return fd;
}

// Ignores a negative descriptor and the result of close(). It may overwrite errno, so callers save
// the code they want to report first.
void closeQuietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// Asks the descriptor, not the name, so the answer stays with the opened file even if the path is
// renamed or replaced.
uint64_t sizeOfDescriptor(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) throwErrno("stat", path, errno);
  return static_cast<uint64_t>(st.st_size);
}

void syncDescriptor(int fd, const std::string& path) {
#if defined(__APPLE__)
  // fsync on macOS only reaches the drive's cache; F_FULLFSYNC reaches the medium.
  if (::fcntl(fd, F_FULLFSYNC) == 0) return;
#endif
  // On macOS this is the fallback when F_FULLFSYNC is refused.
  int rc;
  do {
#if defined(__linux__)
    // fdatasync also flushes a changed file size, which reading appended data back needs, but may
    // skip timestamps.
    rc = ::fdatasync(fd);
#else
    rc = ::fsync(fd);
#endif
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) throwErrno("sync", path, errno);
}

// Owns its descriptor and keeps its own position; pread leaves the descriptor's shared offset
// alone.
class PosixReadableFile final : public ReadableFile {
 public:
  PosixReadableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixReadableFile() override { closeQuietly(fd_); }

  // Loops over short reads, so a result below n means the end of the file. With 60 bytes left and
  // n = 100 it returns 60 and moves the position by 60.
  size_t read(uint8_t* buffer, size_t n) override {
    size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd_, buffer + done, n - done, static_cast<off_t>(position_));
      if (got < 0) {
        if (errno == EINTR) continue;
        throwErrno("read", path_, errno);
      }
      if (got == 0) break;
      done += static_cast<size_t>(got);
      position_ += static_cast<uint64_t>(got);
    }
    return done;
  }

  void seek(uint64_t position) override { position_ = position; }

 private:
  int fd_;
  std::string path_;
  uint64_t position_ = 0;
};

// Owns its descriptor. Bytes land at position_, not at the current end of the file, since the file
// is not opened with O_APPEND.
class PosixWritableFile final : public WritableFile {
 public:
  PosixWritableFile(int fd, std::string path, uint64_t position)
      : fd_(fd), path_(std::move(path)), position_(position) {}
  ~PosixWritableFile() override { closeQuietly(fd_); }

  // Continues after partial writes: at position 1000, a first pwrite of 1024 bytes makes the next
  // one start at 2024. If a later pwrite fails, the earlier bytes stay in the file and position_
  // stays past them, so undoing an append takes both truncate and setPosition.
  void append(const uint8_t* data, size_t n) override {
    size_t done = 0;
    while (done < n) {
      const ssize_t put = ::pwrite(fd_, data + done, n - done, static_cast<off_t>(position_));
      if (put < 0) {
        if (errno == EINTR) continue;
        throwErrno("write", path_, errno);
      }
      done += static_cast<size_t>(put);
      position_ += static_cast<uint64_t>(put);
    }
  }

  uint64_t position() const override { return position_; }
  void setPosition(uint64_t position) override { position_ = position; }

  // Leaves position_ unchanged. Appending from beyond the new end would leave a gap that reads as
  // zeros.
  void truncate(uint64_t size) override {
    int rc;
    do {
      rc = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) throwErrno("truncate", path_, errno);
  }

  void sync() override { syncDescriptor(fd_, path_); }
  uint64_t size() override { return sizeOfDescriptor(fd_, path_); }

 private:
  int fd_;
  std::string path_;
  uint64_t position_;
};

// Holds the lock for as long as fd_ is open; fd_ is -1 once released, which makes further release
// calls do nothing.
class PosixFileLock final : public FileLock {
 public:
  PosixFileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFileLock() override { release(); }

  // Unlinks while the lock is still held. Unlocking first would let another process lock this file
  // and then lose its name, so that a third could create and lock a new one.
  void releaseAndDelete() override {
    if (fd_ < 0) return;
    const int rc = ::unlink(path_.c_str());
    // Saved because release() makes system calls that can change errno.
    const int code = errno;
    release();
    // A name that is already gone counts as deleted.
    if (rc != 0 && code != ENOENT) throwErrno("delete", path_, code);
  }

  void release() override {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    closeQuietly(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  std::string path_;
};

class PosixFileSystem final : public FileSystem {
 public:
  char separator() const override { return '/'; }

  // False for every stat failure, such as a denied directory, and for a symbolic link whose target
  // is missing.
  bool exists(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }

  // Directories that already exist are no error.
  void createDirectories(const std::string& path) override {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::u8path(path), ec);
    if (ec) throw FileSystemError("create directory", path, ec.value(), ec.message());
  }

  uint64_t fileSize(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throwErrno("stat", path, errno);
    return static_cast<uint64_t>(st.st_size);
  }

  std::vector<uint8_t> readWhole(const std::string& path) override {
    const int fd = openOrThrow("open", path, O_RDONLY | O_NOFOLLOW);
    // From here the object owns the descriptor and closes it even if reading throws.
    PosixReadableFile file(fd, path);
    return readToEnd(file, sizeOfDescriptor(fd, path));
  }

  std::unique_ptr<ReadableFile> openForReading(const std::string& path) override {
    return std::make_unique<PosixReadableFile>(openOrThrow("open", path, O_RDONLY | O_NOFOLLOW), path);
  }

  std::vector<uint8_t> readRegularFile(const std::string& path, uint64_t maxBytes) override {
    // Non-blocking, so that opening a named pipe returns at once; the type is
    // then checked on what was opened, not on the name.
    const int fd = openOrThrow("open", path, O_RDONLY | O_NONBLOCK);
    PosixReadableFile file(fd, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throwErrno("stat", path, errno);
    // Directories are caught here too, because opening one read-only succeeds.
    if (!S_ISREG(st.st_mode)) throw FileSystemError("open", path, EINVAL, "not a regular file");
    return readWithin(file, static_cast<uint64_t>(st.st_size), maxBytes, path);
  }

  std::unique_ptr<WritableFile> openForAppend(const std::string& path) override {
    const int fd = openOrThrow("open", path, O_WRONLY | O_CREAT | O_NOFOLLOW);
    uint64_t end = 0;
    // Nothing owns the descriptor yet, so a failing size query has to close it here.
    try {
      end = sizeOfDescriptor(fd, path);
    } catch (...) {
      closeQuietly(fd);
      throw;
    }
    return std::make_unique<PosixWritableFile>(fd, path, end);
  }

  // O_TRUNC drops existing content as the file opens, so writing starts at 0.
  std::unique_ptr<WritableFile> openForWriting(const std::string& path) override {
    return std::make_unique<PosixWritableFile>(
        openOrThrow("open", path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW), path, 0);
  }

  std::unique_ptr<WritableFile> createNew(const std::string& path) override {
    // O_EXCL fails on any existing name, a symbolic link included.
    return std::make_unique<PosixWritableFile>(
        openOrThrow("create", path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW), path, 0);
  }

  // An existing target is replaced in one step. Both names travel in the error's single path
  // argument.
  void rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) throwErrno("rename", from + "\" to \"" + to, errno);
  }

  void remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) throwErrno("delete", path, errno);
  }

  // Makes created, renamed and removed entries durable; syncing a file alone does not guarantee
  // that its directory entry survives a crash.
  void syncDirectory(const std::string& path) override {
    const int fd = openOrThrow("open directory", path, O_RDONLY | O_DIRECTORY);
    try {
      int rc;
      do {
        rc = ::fsync(fd);
      } while (rc != 0 && errno == EINTR);
      // Some file systems cannot sync a directory; their entries are then as
      // durable as they get.
      if (rc != 0 && errno != EINVAL && errno != ENOTSUP) throwErrno("sync directory", path, errno);
    } catch (...) {
      closeQuietly(fd);
      throw;
    }
    closeQuietly(fd);
  }

  std::unique_ptr<FileLock> lockExclusive(const std::string& path) override {
    // flock locks belong to the open file, so a second handle in this process
    // is refused just like another process. A holder deletes the file before
    // unlocking; whoever locked the deleted file retries on the new one.
    for (int attempt = 0; attempt < 16; ++attempt) {
      // Opened without O_TRUNC, so a file locked by someone else is not changed before the lock is
      // ours.
      const int fd = openOrThrow("open", path, O_WRONLY | O_CREAT | O_NOFOLLOW);
      // LOCK_NB fails at once instead of waiting for the holder.
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        closeQuietly(fd);
        throwErrno("lock", path, code);
      }
      // The lock counts only if the path still names the locked file. If inode 41 was locked but
      // the name now leads to inode 42, or to nothing, the descriptor is closed and the next round
      // opens or creates the current file.
      struct stat opened {}, named {};
      if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0 ||
          opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
        closeQuietly(fd);
        continue;
      }
      // Clears leftover content, now that the lock is held.
      if (::ftruncate(fd, 0) != 0) {
        const int code = errno;
        closeQuietly(fd);
        throwErrno("truncate", path, code);
      }
      return std::make_unique<PosixFileLock>(fd, path);
    }
    throw FileSystemError("lock", path, 0, "the lock file keeps being replaced");
  }
};

}  // namespace

// Created on the first call and shared by all callers; initialisation of a local static is
// thread-safe.
std::shared_ptr<FileSystem> defaultFileSystem() {
  static const std::shared_ptr<FileSystem> instance = std::make_shared<PosixFileSystem>();
  return instance;
}

}  // namespace vessa
