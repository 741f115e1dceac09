/*
 * Turns a box name and a home directory into an opened storage backend: open() builds the box
 * paths, opens the files through runFileWork in the manager's mode, then hands the files over to
 * the backend.
 */
#include "backend_manager.h"

#include <iostream>

#include "errors.h"

namespace vessa {

BackendManager::BackendManager(std::shared_ptr<FileSystem> fs, FileWorkMode mode, ConsoleSink console)
    : fs_(std::move(fs)), mode_(mode), console_(std::move(console)) {
  if (!console_) console_ = [](const std::string& line) { std::cout << line << std::endl; };
  // Box files write lines from the worker too; they reach the sink here.
  console_ = heldOnFileWorkers(std::move(console_));
}

QCoro::Task<std::shared_ptr<StorageBackendVm>> BackendManager::open(
    std::string name, std::optional<std::string> homeDir) {
  if (!homeDir) {
    throw VessaError("You need to initialize Vessa or provide a path to store the box.");
  }
  // The lambda below shares the outer pointer, so the BoxFiles lives while the work runs and can
  // be moved out afterwards.
  auto files = std::make_shared<std::unique_ptr<BoxFiles>>(
      std::make_unique<BoxFiles>(fs_, BoxPaths::of(*homeDir, name, fs_->separator()), console_));
  try {
    co_await runFileWork<void>(mode_, [files] { (*files)->open(); });
  } catch (const LockHeldError&) {
    throw BoxLockedError(name);
  }
  co_return std::make_shared<StorageBackendVm>(std::move(*files), mode_, console_);
}

}  // namespace vessa
