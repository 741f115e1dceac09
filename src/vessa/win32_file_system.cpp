// The Win32 implementation of FileSystem: on Windows the only file of the
// engine that calls the operating system (posix_file_system.cpp is its twin).
//
// Paths arrive as UTF-8 and cross the API as UTF-16. Every handle is opened
// with FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, so that the box
// file can be renamed over while a reader holds it and the lock file can be
// deleted by its holder while it is still open and locked. Reads and writes
// carry their own offset (OVERLAPPED), as pread and pwrite do. Errors keep
// the system's own text and map the Win32 code to the errno value that the
// rest of the program knows (ENOSPC, EACCES...).

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "file_system.h"
#include "read_within.h"

namespace vessa {
namespace {

int errnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_CURRENT_DIRECTORY:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_LOCK_VIOLATION:
      return EWOULDBLOCK;
    case ERROR_SHARING_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

std::string toUtf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// The system's own sentence for the code, without its line break, followed
// by the code itself so that a report can be looked up.
std::string systemText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer) text = toUtf8(buffer, static_cast<int>(length));
  if (buffer) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.empty()) text = "Unknown error";
  return text + " [Win32 error " + std::to_string(code) + "]";
}

[[noreturn]] void throwWin32(const char* operation, const std::string& path, DWORD code) {
  if (code == ERROR_LOCK_VIOLATION) throw LockHeldError(operation, path, EWOULDBLOCK, systemText(code));
  throw FileSystemError(operation, path, errnoOf(code), systemText(code));
}

[[noreturn]] void throwLast(const char* operation, const std::string& path) {
  throwWin32(operation, path, ::GetLastError());
}

std::wstring toWide(const std::string& path) {
  if (path.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                         static_cast<int>(path.size()), nullptr, 0);
  if (size <= 0) throw FileSystemError("convert path", path, EINVAL, "the path is not valid UTF-8");
  std::wstring out(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), out.data(),
                        size);
  return out;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool isReparsePoint(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The engine's own files are never reached through a symbolic link or
// junction: the link itself is opened and refused, as O_NOFOLLOW does.
HANDLE openHandle(const char* operation, const std::string& path, DWORD access, DWORD disposition) {
  const HANDLE handle = ::CreateFileW(toWide(path).c_str(), access, kShareAll, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throwLast(operation, path);
  if (isReparsePoint(handle)) {
    ::CloseHandle(handle);
    throw FileSystemError(operation, path, ELOOP, "a symbolic link");
  }
  return handle;
}

void closeQuietly(HANDLE handle) {
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
}

uint64_t sizeOfHandle(HANDLE handle, const std::string& path) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle, &size)) throwLast("stat", path);
  return static_cast<uint64_t>(size.QuadPart);
}

OVERLAPPED at(uint64_t position) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(position & 0xffffffffu);
  where.OffsetHigh = static_cast<DWORD>(position >> 32);
  return where;
}

// One request moves at most this much; larger ones loop.
constexpr size_t kMaxRequest = 1u << 30;

class Win32ReadableFile final : public ReadableFile {
 public:
  Win32ReadableFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~Win32ReadableFile() override { closeQuietly(handle_); }

  size_t read(uint8_t* buffer, size_t n) override {
    size_t done = 0;
    while (done < n) {
      OVERLAPPED where = at(position_);
      DWORD got = 0;
      const DWORD want = static_cast<DWORD>(std::min(n - done, kMaxRequest));
      if (!::ReadFile(handle_, buffer + done, want, &got, &where)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_HANDLE_EOF) break;
        throwWin32("read", path_, code);
      }
      if (got == 0) break;
      done += got;
      position_ += got;
    }
    return done;
  }

  void seek(uint64_t position) override { position_ = position; }

 private:
  HANDLE handle_;
  std::string path_;
  uint64_t position_ = 0;
};

class Win32WritableFile final : public WritableFile {
 public:
  Win32WritableFile(HANDLE handle, std::string path, uint64_t position)
      : handle_(handle), path_(std::move(path)), position_(position) {}
  ~Win32WritableFile() override { closeQuietly(handle_); }

  void append(const uint8_t* data, size_t n) override {
    size_t done = 0;
    while (done < n) {
      OVERLAPPED where = at(position_);
      DWORD put = 0;
      const DWORD want = static_cast<DWORD>(std::min(n - done, kMaxRequest));
      if (!::WriteFile(handle_, data + done, want, &put, &where)) throwLast("write", path_);
      if (put == 0) throwWin32("write", path_, ERROR_WRITE_FAULT);
      done += put;
      position_ += put;
    }
  }

  uint64_t position() const override { return position_; }
  void setPosition(uint64_t position) override { position_ = position; }

  void truncate(uint64_t size) override {
    // The handle's own pointer serves only this: reads and writes carry
    // their offsets, so moving it changes nothing else.
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle_)) {
      throwLast("truncate", path_);
    }
  }

  void sync() override {
    if (!::FlushFileBuffers(handle_)) throwLast("sync", path_);
  }

  uint64_t size() override { return sizeOfHandle(handle_, path_); }

 private:
  HANDLE handle_;
  std::string path_;
  uint64_t position_;
};

class Win32FileLock final : public FileLock {
 public:
  Win32FileLock(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~Win32FileLock() override { release(); }

  void releaseAndDelete() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    // Allowed while open because every handle shares delete access.
    const BOOL deleted = ::DeleteFileW(toWide(path_).c_str());
    const DWORD code = deleted ? ERROR_SUCCESS : ::GetLastError();
    release();
    if (!deleted && code != ERROR_FILE_NOT_FOUND) throwWin32("delete", path_, code);
  }

  void release() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    OVERLAPPED whole = at(0);
    ::UnlockFileEx(handle_, 0, MAXDWORD, MAXDWORD, &whole);
    closeQuietly(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
  std::string path_;
};

// The file behind a handle, to tell a file from its replacement of the same
// name.
struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool identityOf(HANDLE handle, FileIdentity& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  out = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

// Whether the name still leads to the file behind the handle.
bool stillNamed(HANDLE handle, const std::wstring& path) {
  FileIdentity opened, named;
  if (!identityOf(handle, opened)) return false;
  const HANDLE probe = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  const bool same = identityOf(probe, named) && opened == named;
  ::CloseHandle(probe);
  return same;
}

bool isDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class Win32FileSystem final : public FileSystem {
 public:
  char separator() const override { return '\\'; }

  bool exists(const std::string& path) override {
    return ::GetFileAttributesW(toWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  void createDirectories(const std::string& path) override { createDirectoriesWide(toWide(path), path); }

  uint64_t fileSize(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &data)) throwLast("stat", path);
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }

  std::vector<uint8_t> readWhole(const std::string& path) override {
    const HANDLE handle = openHandle("open", path, GENERIC_READ, OPEN_EXISTING);
    Win32ReadableFile file(handle, path);
    return readToEnd(file, sizeOfHandle(handle, path));
  }

  std::unique_ptr<ReadableFile> openForReading(const std::string& path) override {
    return std::make_unique<Win32ReadableFile>(openHandle("open", path, GENERIC_READ, OPEN_EXISTING), path);
  }

  std::unique_ptr<WritableFile> openForAppend(const std::string& path) override {
    const HANDLE handle = openHandle("open", path, GENERIC_WRITE, OPEN_ALWAYS);
    uint64_t end = 0;
    try {
      end = sizeOfHandle(handle, path);
    } catch (...) {
      closeQuietly(handle);
      throw;
    }
    return std::make_unique<Win32WritableFile>(handle, path, end);
  }

  std::unique_ptr<WritableFile> openForWriting(const std::string& path) override {
    return std::make_unique<Win32WritableFile>(openHandle("open", path, GENERIC_WRITE, CREATE_ALWAYS), path,
                                               0);
  }

  std::unique_ptr<WritableFile> createNew(const std::string& path) override {
    // CREATE_NEW fails on any existing name, a link included.
    return std::make_unique<Win32WritableFile>(openHandle("create", path, GENERIC_WRITE, CREATE_NEW), path, 0);
  }

  std::vector<uint8_t> readRegularFile(const std::string& path, uint64_t maxBytes) override {
    // Links are followed here (the user chose the file); what was opened
    // must be a file on a disk, not a pipe, a device or a folder.
    const HANDLE handle = ::CreateFileW(toWide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throwLast("open", path);
    Win32ReadableFile file(handle, path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      throw FileSystemError("open", path, EINVAL, "not a regular file");
    return readWithin(file, sizeOfHandle(handle, path), maxBytes, path);
  }

  void rename(const std::string& from, const std::string& to) override {
    // Write-through: the call returns once the move is on the disk, which is
    // what syncing the directory gives on POSIX.
    if (!::MoveFileExW(toWide(from).c_str(), toWide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      throwLast("rename", from + "\" to \"" + to);
    }
  }

  void remove(const std::string& path) override {
    if (!::DeleteFileW(toWide(path).c_str())) throwLast("delete", path);
  }

  // A directory cannot be flushed without administrator rights; renames are
  // written through and creations reach the disk with the file's own flush.
  void syncDirectory(const std::string&) override {}

  std::unique_ptr<FileLock> lockExclusive(const std::string& path) override {
    const std::wstring wide = toWide(path);
    // A holder deletes the file before unlocking; whoever opened or locked
    // the deleted file meanwhile (or finds it pending deletion) retries.
    for (int attempt = 0; attempt < 16; ++attempt) {
      const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_ACCESS_DENIED && attempt + 1 < 16 && !isDirectory(wide)) {
          ::Sleep(10);
          continue;
        }
        throwWin32("open", path, code);
      }
      if (isReparsePoint(handle)) {
        closeQuietly(handle);
        throw FileSystemError("open", path, ELOOP, "a symbolic link");
      }
      OVERLAPPED whole = at(0);
      if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                        &whole)) {
        const DWORD code = ::GetLastError();
        closeQuietly(handle);
        throwWin32("lock", path, code == ERROR_IO_PENDING ? ERROR_LOCK_VIOLATION : code);
      }
      if (!stillNamed(handle, wide)) {
        closeQuietly(handle);
        continue;
      }
      LARGE_INTEGER start{};
      if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
        const DWORD code = ::GetLastError();
        closeQuietly(handle);
        throwWin32("truncate", path, code);
      }
      return std::make_unique<Win32FileLock>(handle, path);
    }
    throw FileSystemError("lock", path, 0, "the lock file keeps being replaced");
  }

 private:
  void createDirectoriesWide(const std::wstring& wide, const std::string& path) {
    if (wide.empty() || isDirectory(wide)) return;
    const auto cut = wide.find_last_of(L"\\/");
    if (cut != std::wstring::npos && cut > 0) {
      const std::wstring parent = wide.substr(0, cut);
      // Stop at a drive ("C:") or the root of a share.
      if (!(parent.size() == 2 && parent[1] == L':') && parent.find_first_not_of(L"\\/") != std::wstring::npos) {
        createDirectoriesWide(parent, path);
      }
    }
    if (!::CreateDirectoryW(wide.c_str(), nullptr)) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_ALREADY_EXISTS && isDirectory(wide)) return;
      throwWin32("create directory", path, code);
    }
  }
};

}  // namespace

std::shared_ptr<FileSystem> defaultFileSystem() {
  static const std::shared_ptr<FileSystem> instance = std::make_shared<Win32FileSystem>();
  return instance;
}

}  // namespace vessa
