#include "backup_service.h"

#include <QLocale>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <map>
#include <set>
#include <utility>

#include "backup_archive.h"
#include "backup_error.h"
#include "backup_limits.h"
#include "backup_messages.h"
#include "backup_team.h"
#include "register_files.h"
#include "stored_kinds.h"
#include "vessa/box_files.h"
#include "vessa/box_snapshot.h"
#include "vessa/file_work.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

#ifndef ORNAVEL_APPLICATION_VERSION
#define ORNAVEL_APPLICATION_VERSION "0"
#endif

namespace {

using register_files::kAsideSuffix;
using register_files::kIncomingSuffix;

QString archiveFileName(const QString& boxName) {
  return QString::fromStdString(vessa::VessaImpl::lowerCase(boxName.toStdString())) +
         QStringLiteral(".vessa");
}

void removeQuietly(vessa::FileSystem& fs, const std::string& path) {
  try {
    if (fs.exists(path)) fs.remove(path);
  } catch (...) {
    // Only a leftover; the outcome is already decided.
  }
}

}  // namespace

BackupService::BackupService(VessaService& service, std::shared_ptr<vessa::FileSystem> fs)
    : service_(service), fs_(std::move(fs)) {}

const std::vector<QString>& BackupService::boxNames() { return storedBoxNames(); }

const std::vector<QString>& BackupService::boxesAddedLater() {
  static const std::vector<QString> names = [] {
    std::vector<QString> out;
    for (const StoredKind& kind : storedKinds())
      if (kind.addedLater) out.push_back(kind.boxName);
    return out;
  }();
  return names;
}

QString BackupService::proposedFileName(const QDate& day) {
  return QStringLiteral("ornavel_sauvegarde_%1.zip")
      .arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString BackupService::boxLabel(const QString& boxName) { return storedKindLabel(boxName); }

std::string BackupService::boxFilePath(const QString& boxName) const {
  const std::string lower = vessa::VessaImpl::lowerCase(boxName.toStdString());
  return vessa::BoxPaths::of(service_.dataFolder().toStdString(), lower, fs_->separator()).boxFile;
}

std::vector<std::pair<QString, qint64>> BackupService::currentCounts() const {
  std::vector<std::pair<QString, qint64>> counts;
  if (service_.sharedStorage()) {
    for (std::size_t i = 0; i < storedKinds().size(); ++i)
      counts.emplace_back(storedKinds()[i].boxName, backup::registerCount(service_, i));
    return counts;
  }
  for (const auto& [name, box] : service_.boxes())
    counts.emplace_back(name, box && box->isOpen() ? static_cast<qint64>(box->length()) : 0);
  return counts;
}

namespace {

// The registers with a backup or a restore under way. Both run on the GUI
// thread, so a plain set is enough.
std::set<const VessaService*>& claimedRegisters() {
  static std::set<const VessaService*> claimed;
  return claimed;
}

// One backup or restore of a register at a time: a restore never closes the
// boxes under a backup, and a backup never copies a half-restored register.
class RegisterClaim {
 public:
  explicit RegisterClaim(const VessaService& service) : service_(&service) {
    if (!claimedRegisters().insert(service_).second)
      throw BackupError(backup::messages::otherWorkRunning());
  }
  ~RegisterClaim() { claimedRegisters().erase(service_); }
  RegisterClaim(const RegisterClaim&) = delete;
  RegisterClaim& operator=(const RegisterClaim&) = delete;

 private:
  const VessaService* service_;
};

// A restore's hold on the registers' writes: anything written while the new
// files are prepared would be lost in the swap, so the registers refuse
// writes, with the message of a register not open, until the restore ends.
class WritesHeld {
 public:
  explicit WritesHeld(VessaService& service) : service_(service) { service_.holdWrites(true); }
  ~WritesHeld() { release(); }
  WritesHeld(const WritesHeld&) = delete;
  WritesHeld& operator=(const WritesHeld&) = delete;

  // True when a record changed in place was refused meanwhile: the boxes
  // must be opened again from their files (VessaService::holdWrites).
  bool release() {
    if (released_) return false;
    released_ = true;
    return service_.holdWrites(false);
  }

 private:
  VessaService& service_;
  bool released_ = false;
};

}  // namespace

bool BackupService::busyFor(const VessaService& service) {
  return claimedRegisters().count(&service) > 0;
}

QCoro::Task<backup::Manifest> BackupService::createBackup(QString path, WorkProgress progress) {
  if (register_files::isRegisterFile(path)) throw BackupError(register_files::refusalMessage());
  const RegisterClaim claim(service_);
  const auto boxes = service_.boxes();
  // In team mode the records are the registers' (box files of the same
  // format); otherwise the boxes' files.
  const bool shared = service_.sharedStorage() != nullptr;
  if (shared && !service_.isReady()) throw BackupError(backup::messages::notReady());
  for (const auto& [name, box] : boxes) {
    if (!shared && (!box || !box->isOpen())) throw BackupError(backup::messages::notReady());
  }
  backup::Manifest manifest;
  manifest.createdAt = QDateTime::currentDateTime();
  manifest.applicationVersion = QStringLiteral(ORNAVEL_APPLICATION_VERSION);
  std::vector<backup::ArchiveEntry> entries;
  entries.push_back({QString::fromLatin1(backup::kManifestName), {}});
  // Steps: one per box, the archive, then the file in chunks.
  constexpr qsizetype kChunk = qsizetype(1) << 20;
  const int boxSteps = static_cast<int>(boxes.size());
  int total = boxSteps + 2;
  int done = 0;
  try {
    std::size_t kindIndex = 0;
    for (const auto& [name, box] : boxes) {
      progress.checkpoint();
      vessa::BoxScan scan = shared ? co_await backup::snapshotRegister(service_, kindIndex)
                                   : co_await vessa::snapshotBox(*box, *fs_);
      ++kindIndex;
      // Checked and hashed on a worker: a large box takes a while.
      struct Checked {
        QByteArray bytes;
        QByteArray sha256;
        bool withinLimits = false;
      };
      Checked checked = co_await vessa::runFileWork<Checked>(
          vessa::FileWorkMode::Worker, [compacted = std::move(scan.compacted)] {
            Checked out;
            out.bytes = QByteArray(reinterpret_cast<const char*>(compacted.data()),
                                   static_cast<qsizetype>(compacted.size()));
            // A record the restore check would refuse: say so now, not on the
            // day the backup is needed.
            qint64 frames = 0;
            out.withinLimits = backup::limits::framesWithinLimit(out.bytes, &frames);
            if (out.withinLimits) out.sha256 = backup::sha256Hex(out.bytes);
            return out;
          });
      if (!checked.withinLimits) throw BackupError(backup::messages::writeFailed());
      backup::BoxEntry entry;
      entry.name = name;
      entry.fileName = archiveFileName(name);
      entry.records = static_cast<qint64>(scan.liveEntries);
      entry.bytes = checked.bytes.size();
      entry.sha256 = checked.sha256;
      manifest.boxes.push_back(entry);
      entries.push_back({entry.fileName, std::move(checked.bytes)});
      progress.step(++done, total);
    }
    progress.checkpoint();
  } catch (const BackupError&) {
    throw;
  } catch (const WorkCancelled&) {
    throw BackupError(backup::messages::backupCancelled());
  } catch (...) {
    throw BackupError(backup::messages::writeFailed());
  }
  entries.front().bytes = backup::toJson(manifest);
  const QByteArray archive = co_await vessa::runFileWork<QByteArray>(
      vessa::FileWorkMode::Worker,
      [entries = std::move(entries)] { return backup::writeZip(entries); });
  const int chunks = static_cast<int>((archive.size() + kChunk - 1) / kChunk);
  total = boxSteps + 1 + std::max(1, chunks);
  progress.step(++done, total);

  // Through a temporary file beside the target: a failure never leaves a
  // half-written file under the chosen name, nor spoils an earlier backup.
  // Every file step runs on a worker, one chunk at a time: between chunks
  // the window draws the bar and may take the cancel.
  const std::string target = path.toStdString();
  const std::string partial = target + ".part";
  const std::shared_ptr<vessa::FileSystem> fs = fs_;
  try {
    // A leftover of an earlier attempt goes first; the new file is created
    // afresh, never written through a link or a file planted there.
    std::shared_ptr<vessa::WritableFile> out =
        co_await vessa::runFileWork<std::shared_ptr<vessa::WritableFile>>(
            vessa::FileWorkMode::Worker, [fs, partial]() -> std::shared_ptr<vessa::WritableFile> {
              removeQuietly(*fs, partial);
              return fs->createNew(partial);
            });
    // A step that fails removes the partial file itself, on its worker.
    const auto orRemovePartial = [fs, partial](const std::function<void()>& step) {
      try {
        step();
      } catch (...) {
        removeQuietly(*fs, partial);
        throw;
      }
    };
    for (qsizetype at = 0; at < archive.size(); at += kChunk) {
      if (progress.cancelled()) break;
      const qsizetype length = std::min(kChunk, archive.size() - at);
      co_await vessa::runFileWork<void>(
          vessa::FileWorkMode::Worker, [orRemovePartial, out, &archive, at, length] {
            orRemovePartial([&] {
              out->append(reinterpret_cast<const uint8_t*>(archive.constData() + at),
                          static_cast<size_t>(length));
            });
          });
      progress.step(++done, total);
    }
    // Cancelled between two chunks: the partial file goes on a worker too.
    co_await vessa::runFileWork<void>(
        vessa::FileWorkMode::Worker, [orRemovePartial, out, cancel = progress.cancelFlag, fs,
                                      partial, target] {
          orRemovePartial([&] {
            if (cancel && cancel->load()) throw WorkCancelled();
            out->sync();
            fs->rename(partial, target);
          });
        });
  } catch (const WorkCancelled&) {
    throw BackupError(backup::messages::backupCancelled());
  } catch (...) {
    throw BackupError(backup::messages::writeFailed());
  }
  co_await vessa::runFileWork<void>(vessa::FileWorkMode::Worker, [fs, target] {
    try {
      fs->syncDirectory(vessa::parentDirectory(target, fs->separator()));
    } catch (...) {
      // The file is complete under its name; only its durability is in doubt.
    }
  });
  co_return manifest;
}

namespace {

std::map<QString, QString> archiveFileNames() {
  std::map<QString, QString> names;
  for (const QString& box : BackupService::boxNames()) names[box] = archiveFileName(box);
  return names;
}

// The whole check, on a worker, off the window's thread: reading within the
// size limit, unpacking within the archive limits, the manifest, the
// checksums, then every frame read back as the engine will at opening
// (every record decodable by this program's codecs, the count as written).
// Progress is told after the unpacking and per box checked; a cancel seen
// between boxes throws BackupError(checkCancelled).
BackupService::Plan unpackChecked(vessa::FileSystem& fs, const std::string& file,
                                  const vessa::TypeRegistry& registry,
                                  const WorkProgress& progress) {
  QByteArray archive;
  try {
    const std::vector<uint8_t> bytes = fs.readRegularFile(file, backup::limits::kMaxFileBytes);
    archive = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<qsizetype>(bytes.size()));
  } catch (const vessa::FileSystemError& e) {
    // Far larger than any backup: not one.
    if (e.errorCode() == EFBIG) throw BackupError(backup::messages::notABackup());
    throw BackupError(backup::messages::unreadable());
  } catch (...) {
    throw BackupError(backup::messages::unreadable());
  }

  const std::vector<backup::ArchiveEntry> entries = backup::readZip(
      archive, backup::limits::forBackup(archive.size(), archiveFileNames()));
  archive = QByteArray();
  std::map<QString, const QByteArray*> byName;
  for (const auto& entry : entries) {
    if (!byName.emplace(entry.name, &entry.bytes).second)
      throw BackupError(backup::messages::damaged());
  }
  const auto manifestEntry = byName.find(QString::fromLatin1(backup::kManifestName));
  if (manifestEntry == byName.end()) throw BackupError(backup::messages::notABackup());

  BackupService::Plan plan;
  plan.manifest = backup::manifestFromJson(*manifestEntry->second);

  // Every box, each once, and nothing else in the archive; a backup written
  // before a box existed lacks only such later boxes.
  const std::vector<QString>& names = BackupService::boxNames();
  const std::set<QString> known(names.begin(), names.end());
  const std::vector<QString>& later = BackupService::boxesAddedLater();
  std::set<QString> listed;
  for (const auto& box : plan.manifest.boxes) {
    if (!known.count(box.name) || !listed.insert(box.name).second)
      throw BackupError(backup::messages::damaged());
  }
  for (const QString& name : names) {
    const bool mayLack = std::find(later.begin(), later.end(), name) != later.end();
    if (!listed.count(name) && !mayLack) throw BackupError(backup::messages::damaged());
  }
  if (entries.size() != listed.size() + 1) throw BackupError(backup::messages::damaged());

  const int total = static_cast<int>(plan.manifest.boxes.size()) + 1;
  int done = 0;
  progress.step(++done, total);
  for (const auto& box : plan.manifest.boxes) {
    const auto found = byName.find(box.fileName);
    if (found == byName.end() || box.fileName != archiveFileName(box.name))
      throw BackupError(backup::messages::damaged());
    const QByteArray& bytes = *found->second;
    if (bytes.size() != box.bytes || backup::sha256Hex(bytes) != box.sha256)
      throw BackupError(backup::messages::damagedBox(BackupService::boxLabel(box.name)));
    const QString label = BackupService::boxLabel(box.name);
    if (progress.cancelled()) throw BackupError(backup::messages::checkCancelled());
    try {
      const vessa::BoxScan scan =
          vessa::scanBoxBytes(reinterpret_cast<const uint8_t*>(bytes.constData()),
                              static_cast<size_t>(bytes.size()), registry);
      if (scan.damageOffset != -1 || static_cast<qint64>(scan.liveEntries) != box.records)
        throw BackupError(backup::messages::damagedBox(label));
    } catch (const BackupError&) {
      throw;
    } catch (...) {
      throw BackupError(backup::messages::damagedBox(label));
    }
    plan.boxFiles.push_back(bytes);
    progress.step(++done, total);
  }
  // A box the backup predates comes back empty.
  for (const QString& name : later) {
    if (listed.count(name)) continue;
    backup::BoxEntry empty;
    empty.name = name;
    empty.fileName = archiveFileName(name);
    empty.sha256 = backup::sha256Hex(QByteArray());
    plan.manifest.boxes.push_back(empty);
    plan.boxFiles.emplace_back();
  }
  return plan;
}

}  // namespace

QCoro::Task<BackupService::Plan> BackupService::inspect(QString path, WorkProgress progress) const {
  auto fs = fs_;
  const std::string file = path.toStdString();
  // The codecs are registered once at start and only read from here on, so
  // the worker may decode with them.
  const vessa::TypeRegistry* registry = &service_.engine().registry();
  // The check runs on a worker: its progress reaches the caller's thread
  // through the event loop.
  WorkProgress fromWorker{{}, progress.cancelFlag};
  if (progress.report) {
    QObject* here = QCoreApplication::instance();
    // Blocking, so that every step is told before the check's result.
    fromWorker.report = [here, report = progress.report](int done, int total) {
      if (QThread::currentThread() == here->thread()) {
        report(done, total);
        return;
      }
      QMetaObject::invokeMethod(here, [report, done, total] { report(done, total); },
                                Qt::BlockingQueuedConnection);
    };
  }
  co_return co_await vessa::runFileWork<Plan>(
      vessa::FileWorkMode::Worker, [fs, file, registry, fromWorker] {
        return unpackChecked(*fs, file, *registry, fromWorker);
      });
}

QString BackupService::confirmationText(const Plan& plan) const {
  const QLocale french(QLocale::French, QLocale::France);
  QString text = QStringLiteral("Sauvegarde du %1.\n")
                     .arg(french.toString(plan.manifest.createdAt.toLocalTime(),
                                          QStringLiteral("dd/MM/yyyy à HH:mm")));
  text += QStringLiteral(
      "Toutes les données actuelles seront remplacées par celles de la sauvegarde :");
  std::map<QString, qint64> now;
  for (const auto& [name, count] : currentCounts()) now[name] = count;
  for (const QString& name : boxNames()) {
    qint64 saved = 0;
    for (const auto& box : plan.manifest.boxes) {
      if (box.name == name) saved = box.records;
    }
    text += QStringLiteral("\n• %1 : %2 (actuellement %3)")
                .arg(boxLabel(name))
                .arg(saved)
                .arg(now[name]);
  }
  return text;
}

namespace {

// Present from just before the first box file is moved until the restore is
// settled: a start that finds it puts the current files back.
using register_files::kRestoreMarker;

std::string markerPath(const std::string& folder, char separator) {
  return folder + separator + kRestoreMarker;
}

void writeMarker(vessa::FileSystem& fs, const std::string& folder) {
  auto out = fs.createNew(markerPath(folder, fs.separator()));
  static const char text[] = "swap\n";
  out->append(reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
  out->sync();
  fs.syncDirectory(folder);
}

// Puts each file kept aside back in place of its box file, drops the new
// files not yet moved in, and then the marker. False when a step failed: the
// marker stays, and the next start tries again.
bool putCurrentFilesBack(vessa::FileSystem& fs, const std::string& folder,
                         const std::vector<std::string>& boxFiles) {
  bool whole = true;
  for (const std::string& boxFile : boxFiles) {
    try {
      const std::string aside = boxFile + kAsideSuffix;
      if (fs.exists(aside)) fs.rename(aside, boxFile);
    } catch (...) {
      whole = false;
    }
  }
  if (!whole) return false;
  for (const std::string& boxFile : boxFiles) removeQuietly(fs, boxFile + kIncomingSuffix);
  try {
    fs.syncDirectory(folder);
    fs.remove(markerPath(folder, fs.separator()));
    fs.syncDirectory(folder);
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace

bool BackupService::recoverInterruptedRestore(vessa::FileSystem& fs, const QString& folder) {
  const std::string dir = folder.toStdString();
  std::vector<std::string> boxFiles;
  for (const QString& name : boxNames()) {
    boxFiles.push_back(
        vessa::BoxPaths::of(dir, vessa::VessaImpl::lowerCase(name.toStdString()), fs.separator())
            .boxFile);
  }
  try {
    if (fs.exists(markerPath(dir, fs.separator()))) return putCurrentFilesBack(fs, dir, boxFiles);
    // Leftovers of a restore that was settled, or never began its swap.
    for (const std::string& boxFile : boxFiles) {
      removeQuietly(fs, boxFile + kIncomingSuffix);
      removeQuietly(fs, boxFile + kAsideSuffix);
    }
  } catch (...) {
    // Whether a restore was cut short is not known: open nothing.
    return false;
  }
  return true;
}

bool BackupService::restorePending() const {
  try {
    return fs_->exists(markerPath(service_.dataFolder().toStdString(), fs_->separator()));
  } catch (...) {
    return true;
  }
}

QCoro::Task<void> BackupService::restore(Plan plan) {
  const std::vector<QString>& names = boxNames();
  if (plan.boxFiles.size() != plan.manifest.boxes.size() || plan.boxFiles.size() != names.size())
    throw BackupError(backup::messages::restoreFailed());
  if (service_.sharedStorage()) {
    const RegisterClaim claim(service_);
    // This workstation's writes wait for the new records: one taken
    // meanwhile would be lost when they replace the server's.
    WritesHeld held(service_);
    try {
      co_await backup::restoreOnServer(service_, std::move(plan.boxFiles));
    } catch (const BackupError&) {
      throw;
    } catch (...) {
      // The server kept what it held: one transaction.
      throw BackupError(backup::messages::restoreFailed());
    }
    co_return;
  }
  const std::string folder = service_.dataFolder().toStdString();
  if (folder.empty()) throw BackupError(backup::messages::notReady());
  // An earlier restore is not settled: its files aside are the only copies
  // of the register, and only the next start may put them back.
  if (restorePending()) throw BackupError(backup::messages::restartNeeded());
  const RegisterClaim claim(service_);
  WritesHeld held(service_);

  struct Place {
    std::string boxFile, incoming, aside;
    const QByteArray* bytes = nullptr;
  };
  std::vector<Place> places;
  std::vector<std::string> boxFiles;
  for (size_t i = 0; i < plan.manifest.boxes.size(); ++i) {
    Place place;
    place.boxFile = boxFilePath(plan.manifest.boxes[i].name);
    place.incoming = place.boxFile + kIncomingSuffix;
    place.aside = place.boxFile + kAsideSuffix;
    place.bytes = &plan.boxFiles[i];
    boxFiles.push_back(place.boxFile);
    places.push_back(std::move(place));
  }

  // 1. The new files, complete and synced, beside the current ones; the
  //    boxes are still open and nothing of theirs has changed.
  //    Written and synced on a worker (the file system is used from one
  //    thread at a time: this coroutine waits for each step).
  const std::shared_ptr<vessa::FileSystem> fs = fs_;
  //    A failure removes what was written in the same step.
  bool written = true;
  try {
    co_await vessa::runFileWork<void>(vessa::FileWorkMode::Worker, [fs, &places, folder] {
      try {
        for (const Place& place : places) {
          removeQuietly(*fs, place.incoming);
          auto out = fs->createNew(place.incoming);
          if (!place.bytes->isEmpty())
            out->append(reinterpret_cast<const uint8_t*>(place.bytes->constData()),
                        static_cast<size_t>(place.bytes->size()));
          out->sync();
        }
        fs->syncDirectory(folder);
      } catch (...) {
        for (const Place& place : places) removeQuietly(*fs, place.incoming);
        throw;
      }
    });
  } catch (...) {
    written = false;
  }

  auto reopenCurrent = [this]() -> QCoro::Task<void> {
    try {
      co_await service_.reopenBoxes();
    } catch (...) {
      // The files are whole; the next start opens them.
    }
  };
  if (!written) {
    // Nothing was swapped. A record changed in place whose save was refused
    // meanwhile is read again from its file.
    if (held.release()) {
      co_await service_.closeBoxes();
      co_await reopenCurrent();
    }
    throw BackupError(backup::messages::restoreFailed());
  }
  // After a failed step: the current files back, then the boxes on them.
  // When the files cannot all be put back, the boxes stay closed rather than
  // open a mix of old and new; the next start finishes putting them back.
  auto giveUp = [&]() -> QCoro::Task<void> {
    const bool putBack = co_await vessa::runFileWork<bool>(
        vessa::FileWorkMode::Worker,
        [fs, &folder, &boxFiles] { return putCurrentFilesBack(*fs, folder, boxFiles); });
    if (!putBack) throw BackupError(backup::messages::restartNeeded());
    co_await reopenCurrent();
    throw BackupError(backup::messages::restoreFailed());
  };

  // 2. The boxes let go of their files (after their pending writes).
  co_await service_.closeBoxes();

  // 3. The marker, then each current file aside and the new one in its place.
  bool swapped = true;
  try {
    co_await vessa::runFileWork<void>(vessa::FileWorkMode::Worker, [fs, &places, folder] {
      writeMarker(*fs, folder);
      for (const Place& place : places) {
        if (fs->exists(place.boxFile)) fs->rename(place.boxFile, place.aside);
        fs->rename(place.incoming, place.boxFile);
      }
      fs->syncDirectory(folder);
    });
  } catch (...) {
    swapped = false;
  }
  if (!swapped) co_await giveUp();

  // 4. The boxes open the new files; removing the marker settles the restore.
  bool reopened = true;
  try {
    co_await service_.reopenBoxes();
  } catch (...) {
    reopened = false;
  }
  if (!reopened) co_await giveUp();
  const bool settled =
      co_await vessa::runFileWork<bool>(vessa::FileWorkMode::Worker, [fs, folder] {
        try {
          fs->remove(markerPath(folder, fs->separator()));
        } catch (...) {
          return false;
        }
        try {
          fs->syncDirectory(folder);
        } catch (...) {
          // The marker is gone from the folder; only its durability is in doubt.
        }
        return true;
      });
  if (!settled) {
    // The next start would put the old files back: do it now, knowingly.
    co_await service_.closeBoxes();
    co_await giveUp();
  }

  // 5. The old files are no longer needed.
  co_await vessa::runFileWork<void>(vessa::FileWorkMode::Worker, [fs, &places] {
    for (const Place& place : places) removeQuietly(*fs, place.aside);
  });
}
