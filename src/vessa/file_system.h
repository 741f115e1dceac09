#pragma once
// The one small file-system interface through which the engine touches the
// disk. PosixFileSystem (posix_file_system.cpp) is the real implementation and
// the only place with operating-system calls; FaultFileSystem wraps any
// implementation for tests. A Win32 implementation belongs beside the POSIX one
// (win32_file_system.cpp) behind the same interface: CreateFileW on UTF-16
// paths with FILE_SHARE_DELETE so that a locked or open file can be renamed
// over or deleted, FlushFileBuffers for sync, SetEndOfFile for truncate,
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) for rename,
// and LockFileEx(LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY) in place
// of flock, where ERROR_LOCK_VIOLATION is the "held by another process" case.
//
// Files the engine opens or creates in its folder are never reached through a
// symbolic link (a link there is an error, ELOOP).
//
// Contracts: paths are UTF-8; every failure throws FileSystemError (never a
// silent short read or write); implementations are safe to call from several
// threads at once, although one file object is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace vessa {

// A failed file operation: what was attempted, on which path, and the
// operating system's error number (0 when there is none).
class FileSystemError : public std::system_error {
 public:
  FileSystemError(const std::string& operation, const std::string& path, int errorCode,
                  const std::string& reason);
  const std::string& operation() const noexcept { return operation_; }
  const std::string& path() const noexcept { return path_; }
  int errorCode() const noexcept { return errorCode_; }

 private:
  std::string operation_;
  std::string path_;
  int errorCode_;
};

// The exclusive lock of a file is held by someone else (another process, or
// another handle of this one). Lets the engine tell this case from others.
class LockHeldError : public FileSystemError {
 public:
  using FileSystemError::FileSystemError;
};

// A file opened for reading from a position that moves with each read.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to n bytes; returns fewer only at the end of the file.
  virtual size_t read(uint8_t* buffer, size_t n) = 0;
  virtual void seek(uint64_t position) = 0;
};

// A file opened for writing at a position of its own (not O_APPEND), so that
// a failed write can be rewound and overwritten.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes all n bytes at the current position and advances it.
  virtual void append(const uint8_t* data, size_t n) = 0;
  virtual uint64_t position() const = 0;
  virtual void setPosition(uint64_t position) = 0;
  // Cuts the file to size bytes; the position is left where it was.
  virtual void truncate(uint64_t size) = 0;
  // Makes the data written so far durable (fdatasync).
  virtual void sync() = 0;
  virtual uint64_t size() = 0;
};

// An exclusive lock on a lock file, held until released or destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
  // Deletes the lock file while the lock is still held, then releases it, so
  // that no other opener can lock a file that is about to vanish.
  virtual void releaseAndDelete() = 0;
  // Releases the lock and leaves the file in place.
  virtual void release() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // '/' here, '\\' on Windows.
  virtual char separator() const = 0;

  virtual bool exists(const std::string& path) = 0;
  // Creates the directory with its missing parents; no error if it exists.
  virtual void createDirectories(const std::string& path) = 0;
  virtual uint64_t fileSize(const std::string& path) = 0;
  virtual std::vector<uint8_t> readWhole(const std::string& path) = 0;

  virtual std::unique_ptr<ReadableFile> openForReading(const std::string& path) = 0;
  // Opens for writing at the end, creating the file if it is missing.
  virtual std::unique_ptr<WritableFile> openForAppend(const std::string& path) = 0;
  // Opens for writing from the start, creating or emptying the file.
  virtual std::unique_ptr<WritableFile> openForWriting(const std::string& path) = 0;
  // Creates a file that must not exist yet, for a temporary file: anything
  // already at the path (a file, a link, a pipe) is an error (EEXIST), so a
  // file planted there is never written through.
  virtual std::unique_ptr<WritableFile> createNew(const std::string& path);
  // Reads a file that someone else handed over: it must be a regular file
  // (checked on the opened file, so a pipe or a device never blocks or runs
  // on; EINVAL otherwise) of at most maxBytes (EFBIG otherwise, seen from its
  // size or from one byte read past the limit, never by reading it all).
  virtual std::vector<uint8_t> readRegularFile(const std::string& path, uint64_t maxBytes);

  // Atomically replaces `to` with `from` when `to` exists.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  virtual void remove(const std::string& path) = 0;
  // Makes the directory's entries (creations, renames, deletions) durable.
  virtual void syncDirectory(const std::string& path) = 0;

  // Creates (or empties) the file and takes an exclusive lock on it without
  // waiting. Throws LockHeldError when another holder has it.
  virtual std::unique_ptr<FileLock> lockExclusive(const std::string& path) = 0;
};

// The platform's implementation, shared by every user in the process.
std::shared_ptr<FileSystem> defaultFileSystem();

// The directory part of a path (everything before the last separator).
std::string parentDirectory(const std::string& path, char separator);

// Reads a file from its current position to its end. sizeHint is its length
// when opened; a file that grows meanwhile is read on to its end.
std::vector<uint8_t> readToEnd(ReadableFile& file, uint64_t sizeHint);

}  // namespace vessa
