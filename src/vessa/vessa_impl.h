#pragma once
// The root of the storage engine: the home directory, the open boxes by
// (lower-cased) name, the openings in progress and the type registry. The
// process has one instance, Vessa(); tests make their own.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <qcorotask.h>

#include "backend_manager.h"
#include "box.h"
#include "errors.h"
#include "file_system.h"
#include "file_work.h"
#include "read_write_sync.h"
#include "type_registry.h"

namespace vessa {

class VessaImpl {
 public:
  // fs and mode choose how boxes reach the disk (tests inject faults or
  // inline file work); the console receives the engine's console lines
  // (by default qInfo()).
  explicit VessaImpl(std::shared_ptr<FileSystem> fs = defaultFileSystem(),
                     FileWorkMode mode = FileWorkMode::Adaptive, ConsoleSink console = {});
  ~VessaImpl();
  VessaImpl(const VessaImpl&) = delete;
  VessaImpl& operator=(const VessaImpl&) = delete;

  // Sets the home directory; no file is touched.
  void init(const std::string& homeDir);
  // init() with the user's documents directory (no sub-directory).
  QCoro::Task<void> initInDocuments();
  const std::optional<std::string>& homeDir() const { return homeDir_; }
  // The file system the boxes use; the register's other files go through it too.
  const std::shared_ptr<FileSystem>& fileSystem() const { return fs_; }

  // Opens the box of that name (lower-cased), or gives the one that is open
  // or being opened. Concurrent openings of one name share one box or one
  // error.
  template <class E>
  QCoro::Task<std::shared_ptr<Box<E>>> openBox(std::string name) {
    auto box = co_await openBoxBase(
        std::move(name), typeid(E),
        [](std::string lower, VessaImpl* owner, std::shared_ptr<StorageBackendVm> backend)
            -> std::shared_ptr<BoxBase> {
          return std::make_shared<Box<E>>(std::move(lower), owner, std::move(backend));
        });
    co_return std::static_pointer_cast<Box<E>>(box);
  }

  // The open box of that name; VessaError when none is open or when it was
  // opened with another value type.
  template <class E>
  std::shared_ptr<Box<E>> box(std::string name) {
    return std::static_pointer_cast<Box<E>>(checkedBox(lowerCase(name), typeid(E)));
  }

  bool isBoxOpen(std::string name) const;

  template <class T>
  void registerAdapter(std::shared_ptr<TypeAdapter<T>> adapter, bool internal = false) {
    registry_.registerAdapter<T>(std::move(adapter), internal);
  }
  bool isAdapterRegistered(int typeId) const { return registry_.isAdapterRegistered(typeId); }
  TypeRegistry& registry() { return registry_; }
  const TypeRegistry& registry() const { return registry_; }

  // ---- Engine internals ----
  // The open box of that name whatever its value type, or null.
  std::shared_ptr<BoxBase> findOpenBox(const std::string& name) const;
  // Called by a closing box: it leaves the open boxes at once, and a new
  // opening of its name waits until its files are released.
  void forgetBox(const std::string& lowerName, const BoxBase* box,
                 std::shared_ptr<Completion> released = nullptr);
  // Lower-cases a box name (Unicode lower-case mapping).
  static std::string lowerCase(const std::string& name);

 private:
  using BoxFactory = std::function<std::shared_ptr<BoxBase>(
      std::string lower, VessaImpl* owner, std::shared_ptr<StorageBackendVm> backend)>;

  struct Opening {
    Completion done;
    std::exception_ptr error;
  };

  QCoro::Task<std::shared_ptr<BoxBase>> openBoxBase(std::string name, std::type_index type,
                                                    BoxFactory factory);
  std::shared_ptr<BoxBase> checkedBox(const std::string& lower, std::type_index type) const;

  std::optional<std::string> homeDir_;
  std::shared_ptr<FileSystem> fs_;
  FileWorkMode mode_;
  ConsoleSink console_;
  std::unique_ptr<BackendManager> manager_;
  std::map<std::string, std::shared_ptr<BoxBase>> openBoxes_;
  std::map<std::string, std::shared_ptr<Opening>> openings_;
  std::map<std::string, std::shared_ptr<Completion>> closings_;
  TypeRegistryImpl registry_;
};

// The process's one instance, created at first use.
VessaImpl& Vessa();

}  // namespace vessa
