#pragma once
// Builds the file backend of a box from its name and the home directory.

#include <memory>
#include <optional>
#include <string>

#include <qcorotask.h>

#include "box_files.h"
#include "file_system.h"
#include "file_work.h"
#include "storage_backend_vm.h"

namespace vessa {

class BackendManager {
 public:
  explicit BackendManager(std::shared_ptr<FileSystem> fs = defaultFileSystem(),
                          FileWorkMode mode = FileWorkMode::Adaptive, ConsoleSink console = {});

  // The platform's separator, used to join directory and file names.
  char separator() const { return fs_->separator(); }
  FileSystem& fileSystem() { return *fs_; }

  // Creates the home directory if needed, takes the box's lock, chooses the
  // box file ("Restoring compacted file." when only the compaction file is
  // left) and opens its handles. Errors: no home directory; the box held by
  // another process (VessaError naming the box; that process's lock file is
  // left alone); the file system's own errors.
  QCoro::Task<std::shared_ptr<StorageBackendVm>> open(std::string name,
                                                      std::optional<std::string> homeDir);

 private:
  std::shared_ptr<FileSystem> fs_;
  FileWorkMode mode_;
  ConsoleSink console_;
};

}  // namespace vessa
