/*
 * Forwards file operations to inner_, counting writes, syncs and renames and failing those that a
 * plan picks. Files opened for writing are wrapped in a FaultWritableFile, which asks shouldFail
 * before an append or sync and reports syncs and truncations back. From these reports durableSize_
 * keeps, per path, the length that simulateCrash leaves standing. One mutex guards plans, counts
 * and lengths; it is not recursive, so a method that takes it must not be called while it is held.
 */
#include "fault_file_system.h"

#include <algorithm>

namespace vessa {
namespace {

const char* operationName(FaultFileSystem::Operation operation) {
  switch (operation) {
    case FaultFileSystem::Operation::Write:
      return "write";
    case FaultFileSystem::Operation::Sync:
      return "sync";
    case FaultFileSystem::Operation::Rename:
      return "rename";
  }
  return "?";
}

[[noreturn]] void throwInjected(FaultFileSystem::Operation operation, const std::string& path) {
  // EIO, as a failing disk reports it.
  throw FileSystemError(operationName(operation), path, 5, "injected failure");
}

}  // namespace

// Wraps one open file. It shares ownership of the file system, so the counters and lengths it
// reports to stay alive as long as the handle does.
class FaultWritableFile final : public WritableFile {
 public:
  FaultWritableFile(std::shared_ptr<FaultFileSystem> owner, std::unique_ptr<WritableFile> inner,
                    std::string path)
      : owner_(std::move(owner)), inner_(std::move(inner)), path_(std::move(path)) {}

  void append(const uint8_t* data, size_t n) override {
    if (owner_->shouldFail(FaultFileSystem::Operation::Write)) {
      // Rounded down: 101 bytes at a share of 0.5 write 50, and a single byte writes none. The
      // part reaches the real file before the throw, so callers meet a torn write.
      const auto part = static_cast<size_t>(static_cast<double>(n) * owner_->partialWriteShare());
      if (part > 0) inner_->append(data, std::min(part, n));
      throwInjected(FaultFileSystem::Operation::Write, path_);
    }
    inner_->append(data, n);
  }

  uint64_t position() const override { return inner_->position(); }
  void setPosition(uint64_t position) override { inner_->setPosition(position); }

  void truncate(uint64_t size) override {
    inner_->truncate(size);
    // Noted only after the real truncation succeeded. Truncations are neither counted nor failed.
    owner_->noteTruncated(path_, size);
  }

  void sync() override {
    if (owner_->shouldFail(FaultFileSystem::Operation::Sync)) {
      throwInjected(FaultFileSystem::Operation::Sync, path_);
    }
    inner_->sync();
    // The whole current length becomes durable, whichever handle wrote the bytes. An injected
    // failure leaves the earlier length in force.
    owner_->noteDurable(path_, inner_->size());
  }

  uint64_t size() override { return inner_->size(); }

 private:
  std::shared_ptr<FaultFileSystem> owner_;
  std::unique_ptr<WritableFile> inner_;
  std::string path_;
};

FaultFileSystem::FaultFileSystem(std::shared_ptr<FileSystem> inner) : inner_(std::move(inner)) {}

void FaultFileSystem::failNth(Operation operation, int nth, Mode mode) {
  std::lock_guard lock(mutex_);
  // Stores the number of calls to let through first: nth 3 becomes 2, and anything below 1 acts
  // like 1. Calls made before this one do not matter, although count() includes them.
  plans_[operation] = Plan{std::max(nth, 1) - 1, mode == Mode::Persistent, false};
}

void FaultFileSystem::clearFaults() {
  std::lock_guard lock(mutex_);
  plans_.clear();
}

void FaultFileSystem::setPartialWriteShare(double share) {
  std::lock_guard lock(mutex_);
  partialShare_ = std::clamp(share, 0.0, 1.0);
}

double FaultFileSystem::partialWriteShare() const {
  std::lock_guard lock(mutex_);
  return partialShare_;
}

int FaultFileSystem::count(Operation operation) const {
  std::lock_guard lock(mutex_);
  const auto it = counts_.find(operation);
  return it == counts_.end() ? 0 : it->second;
}

int FaultFileSystem::injectedFailures() const {
  std::lock_guard lock(mutex_);
  return injected_;
}

// Moves the operation's plan on by one call. With nth 3, remaining goes 2, 1, 0 over two good
// calls and the third fails. A Once plan is then erased, so the fourth passes; a persistent one
// sets failing and stays until it is replaced or cleared.
bool FaultFileSystem::shouldFail(Operation operation) {
  std::lock_guard lock(mutex_);
  ++counts_[operation];
  const auto it = plans_.find(operation);
  if (it == plans_.end()) return false;
  Plan& plan = it->second;
  bool fail = false;
  if (plan.failing) {
    fail = true;
  } else if (plan.remaining == 0) {
    fail = true;
    if (plan.persistent) {
      plan.failing = true;
    } else {
      plans_.erase(it);
    }
  } else {
    --plan.remaining;
  }
  if (fail) ++injected_;
  return fail;
}

void FaultFileSystem::noteDurable(const std::string& path, uint64_t size) {
  std::lock_guard lock(mutex_);
  durableSize_[path] = size;
}

void FaultFileSystem::noteTruncated(const std::string& path, uint64_t size) {
  std::lock_guard lock(mutex_);
  auto it = durableSize_.find(path);
  // Only ever lowers the length. If 100 bytes were durable and the file is cut to 40, then grows
  // to 90 without a sync, a crash must leave 40.
  if (it != durableSize_.end()) it->second = std::min(it->second, size);
}

void FaultFileSystem::simulateCrash() {
  std::map<std::string, uint64_t> sizes;
  {
    std::lock_guard lock(mutex_);
    // Copied so that the file work below runs without the lock.
    sizes = durableSize_;
  }
  for (const auto& [path, size] : sizes) {
    if (!inner_->exists(path)) continue;
    // A file no longer than its durable length has nothing to lose.
    if (inner_->fileSize(path) <= size) continue;
    // Opened through inner_, so the cut is not counted and cannot be made to fail by a plan.
    auto file = inner_->openForAppend(path);
    file->truncate(size);
  }
}

char FaultFileSystem::separator() const { return inner_->separator(); }
bool FaultFileSystem::exists(const std::string& path) { return inner_->exists(path); }
void FaultFileSystem::createDirectories(const std::string& path) { inner_->createDirectories(path); }
uint64_t FaultFileSystem::fileSize(const std::string& path) { return inner_->fileSize(path); }
std::vector<uint8_t> FaultFileSystem::readWhole(const std::string& path) {
  return inner_->readWhole(path);
}

std::unique_ptr<ReadableFile> FaultFileSystem::openForReading(const std::string& path) {
  return inner_->openForReading(path);
}

std::unique_ptr<WritableFile> FaultFileSystem::openForAppend(const std::string& path) {
  const bool existed = inner_->exists(path);
  auto file = inner_->openForAppend(path);
  {
    // What was on disk before this run counts as durable.
    std::lock_guard lock(mutex_);
    // Only the first opening records a length. If a file synced at 100 bytes has grown to 150 and
    // is reopened, it keeps 100, so the unsynced 50 are still lost in a crash.
    if (!durableSize_.count(path)) durableSize_[path] = existed ? file->size() : 0;
  }
  // shared_from_this needs this object to be owned by a shared_ptr; otherwise it throws
  // std::bad_weak_ptr.
  return std::make_unique<FaultWritableFile>(shared_from_this(), std::move(file), path);
}

std::unique_ptr<WritableFile> FaultFileSystem::openForWriting(const std::string& path) {
  auto file = inner_->openForWriting(path);
  {
    std::lock_guard lock(mutex_);
    // Until its first sync the new content counts as lost, so a crash empties the file.
    durableSize_[path] = 0;
  }
  return std::make_unique<FaultWritableFile>(shared_from_this(), std::move(file), path);
}

std::unique_ptr<WritableFile> FaultFileSystem::createNew(const std::string& path) {
  auto file = inner_->createNew(path);
  {
    std::lock_guard lock(mutex_);
    durableSize_[path] = 0;
  }
  return std::make_unique<FaultWritableFile>(shared_from_this(), std::move(file), path);
}

std::vector<uint8_t> FaultFileSystem::readRegularFile(const std::string& path, uint64_t maxBytes) {
  return inner_->readRegularFile(path, maxBytes);
}

void FaultFileSystem::rename(const std::string& from, const std::string& to) {
  // Checked before the real rename, so an injected failure leaves both paths as they were.
  if (shouldFail(Operation::Rename)) throwInjected(Operation::Rename, from);
  inner_->rename(from, to);
  std::lock_guard lock(mutex_);
  const auto it = durableSize_.find(from);
  if (it != durableSize_.end()) {
    // The durable length belongs to the content and moves with it to the new name.
    durableSize_[to] = it->second;
    durableSize_.erase(it);
  } else {
    // The moved file has no record, and the replaced file's length must not be used to cut it.
    durableSize_.erase(to);
  }
}

void FaultFileSystem::remove(const std::string& path) {
  inner_->remove(path);
  std::lock_guard lock(mutex_);
  durableSize_.erase(path);
}

void FaultFileSystem::syncDirectory(const std::string& path) {
  // Shares the Sync count and plan with file syncs, so a test choosing the nth sync must count
  // both kinds.
  if (shouldFail(Operation::Sync)) throwInjected(Operation::Sync, path);
  inner_->syncDirectory(path);
}

std::unique_ptr<FileLock> FaultFileSystem::lockExclusive(const std::string& path) {
  return inner_->lockExclusive(path);
}

}  // namespace vessa
