#pragma once
// A FileSystem for tests that wraps a real one and makes chosen operations
// fail: the Nth write, sync or rename from now on, once or from then on. It
// also remembers how much of each file was last made durable, so that
// simulateCrash() can drop every byte that was never synced, as a power cut
// would. Thread-safe: backends may call it from worker threads.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "file_system.h"

namespace vessa {

class FaultFileSystem final : public FileSystem, public std::enable_shared_from_this<FaultFileSystem> {
 public:
  enum class Operation { Write, Sync, Rename };
  enum class Mode { Once, Persistent };

  explicit FaultFileSystem(std::shared_ptr<FileSystem> inner = defaultFileSystem());

  // The nth call (1 = the next one) of the operation fails; with Persistent,
  // every later one too. Replaces an earlier plan for that operation.
  void failNth(Operation operation, int nth, Mode mode = Mode::Once);
  void clearFaults();
  // A failing write first writes this share (0..1) of its bytes, as a full
  // disk does; 0.5 by default.
  void setPartialWriteShare(double share);

  // How many calls of the operation were made so far (failed ones included).
  int count(Operation operation) const;
  // How many calls failed by injection so far.
  int injectedFailures() const;

  // Cuts every file written through this object back to its last synced
  // length. Handles stay usable; the caller then abandons them as a dead
  // process would.
  void simulateCrash();

  char separator() const override;
  bool exists(const std::string& path) override;
  void createDirectories(const std::string& path) override;
  uint64_t fileSize(const std::string& path) override;
  std::vector<uint8_t> readWhole(const std::string& path) override;
  std::unique_ptr<ReadableFile> openForReading(const std::string& path) override;
  std::unique_ptr<WritableFile> openForAppend(const std::string& path) override;
  std::unique_ptr<WritableFile> openForWriting(const std::string& path) override;
  std::unique_ptr<WritableFile> createNew(const std::string& path) override;
  std::vector<uint8_t> readRegularFile(const std::string& path, uint64_t maxBytes) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;
  void syncDirectory(const std::string& path) override;
  std::unique_ptr<FileLock> lockExclusive(const std::string& path) override;

 private:
  friend class FaultWritableFile;

  struct Plan {
    int remaining = 0;  // calls left before the failing one; <0: no plan
    bool persistent = false;
    bool failing = false;  // a persistent plan that has started failing
  };

  // Counts the call and says whether it must fail. Takes the lock.
  bool shouldFail(Operation operation);
  void noteDurable(const std::string& path, uint64_t size);
  void noteTruncated(const std::string& path, uint64_t size);
  double partialWriteShare() const;

  std::shared_ptr<FileSystem> inner_;
  mutable std::mutex mutex_;
  std::map<Operation, Plan> plans_;
  std::map<Operation, int> counts_;
  int injected_ = 0;
  double partialShare_ = 0.5;
  std::map<std::string, uint64_t> durableSize_;
};

}  // namespace vessa
