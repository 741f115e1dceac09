/*
 * Looks boxes up by lower-cased name and keeps concurrent openings of one name from reaching the
 * disk twice. A name passes through three maps: openings_ while its box is being opened,
 * openBoxes_ once the box is initialized, and closings_ while a closed box still holds its files.
 * openBoxBase consults all three, and forgetBox takes a box out of the second and may enter its
 * name in the third. init has to come first, since it creates the manager that opens the backends.
 */
#include "vessa_impl.h"

#include <QDebug>
#include <QStandardPaths>
#include <QString>

#include "box_name.h"
#include "vessa_list_impl.h"

namespace vessa {

VessaImpl::VessaImpl(std::shared_ptr<FileSystem> fs, FileWorkMode mode, ConsoleSink console)
    : fs_(std::move(fs)), mode_(mode), console_(std::move(console)) {
  if (!console_) {
    console_ = [](const std::string& line) { qInfo().noquote() << QString::fromStdString(line); };
  }
  registry_.setWarningSink(console_);
  registry_.setLinkListFactory([this](std::string boxName, std::vector<Key> keys) {
    return std::make_shared<VessaListImpl>(*this, std::move(boxName), std::move(keys));
  });
}

VessaImpl::~VessaImpl() {
  // Boxes left open release their files now; their queued work is dropped.
  for (auto& [name, box] : openBoxes_) box->closeNow();
}

void VessaImpl::init(const std::string& homeDir) {
  homeDir_ = homeDir;
  manager_ = std::make_unique<BackendManager>(fs_, mode_, console_);
}

QCoro::Task<void> VessaImpl::initInDocuments() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  init(documents.toStdString());
  co_return;
}

std::string VessaImpl::lowerCase(const std::string& name) {
  return QString::fromStdString(name).toLower().toStdString();
}

bool VessaImpl::isBoxOpen(std::string name) const { return openBoxes_.count(lowerCase(name)) != 0; }

std::shared_ptr<BoxBase> VessaImpl::findOpenBox(const std::string& name) const {
  const auto it = openBoxes_.find(lowerCase(name));
  return it == openBoxes_.end() ? nullptr : it->second;
}

// Expects a name that is already lower-cased. The type test is what makes the static_pointer_cast
// in box() and openBox() valid.
std::shared_ptr<BoxBase> VessaImpl::checkedBox(const std::string& lower, std::type_index type) const {
  const auto it = openBoxes_.find(lower);
  if (it == openBoxes_.end()) throw VessaError("Box not found. Did you forget to call Vessa.openBox()?");
  if (it->second->valueType() != type) {
    throw VessaError("The box \"" + lower + "\" is already open and of type " + it->second->typeText() +
                     ".");
  }
  return it->second;
}

void VessaImpl::forgetBox(const std::string& lowerName, const BoxBase* box,
                          std::shared_ptr<Completion> released) {
  const auto it = openBoxes_.find(lowerName);
  // Comparing the pointer keeps a late call from an old box from removing a newer box of the same
  // name.
  if (it != openBoxes_.end() && it->second.get() == box) openBoxes_.erase(it);
  if (released && !released->isComplete()) closings_[lowerName] = std::move(released);
}

QCoro::Task<std::shared_ptr<BoxBase>> VessaImpl::openBoxBase(std::string name, std::type_index type,
                                                           BoxFactory factory) {
  const std::string lower = lowerCase(name);
  // Before anything touches the disk: a refused name leaves no file behind.
  checkBoxName(lower);
  if (openBoxes_.count(lower)) co_return checkedBox(lower, type);
  if (const auto it = openings_.find(lower); it != openings_.end()) {
    // The copy keeps the Opening alive after the opener erases it from the map. A waiter that
    // asked for another value type still gets the type error from checkedBox.
    auto opening = it->second;
    co_await opening->done;
    if (opening->error) std::rethrow_exception(opening->error);
    co_return checkedBox(lower, type);
  }

  auto opening = std::make_shared<Opening>();
  // Registered before the first co_await, so that a second call for the name arriving during a
  // suspension waits here instead of opening the files again.
  openings_[lower] = opening;
  std::shared_ptr<BoxBase> box;
  try {
    // A box of this name that is still closing holds the lock until its
    // pending file work is done.
    if (const auto closing = closings_.find(lower); closing != closings_.end()) {
      auto released = closing->second;
      co_await *released;
      // During the wait another box of this name may have stored its own Completion; that one must
      // stay.
      if (const auto again = closings_.find(lower); again != closings_.end() && again->second == released) {
        closings_.erase(again);
      }
    }
    if (!manager_) {
      throw VessaError("You need to initialize Vessa or provide a path to store the box.");
    }
    auto backend = co_await manager_->open(lower, homeDir_);
    box = factory(lower, this, std::move(backend));
    co_await box->initialize(registry_);
    openBoxes_[lower] = box;
  } catch (...) {
    opening->error = std::current_exception();
  }
  if (opening->error && box) box->closeNow();
  // The entry goes before the waiters are released, so a retry after a failure starts a new
  // opening instead of joining the failed one.
  if (const auto it = openings_.find(lower); it != openings_.end() && it->second == opening) {
    openings_.erase(it);
  }
  opening->done.complete();
  if (opening->error) std::rethrow_exception(opening->error);
  co_return box;
}

VessaImpl& Vessa() {
  static VessaImpl instance;
  return instance;
}

}  // namespace vessa
