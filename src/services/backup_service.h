#pragma once
// Backup and restore of the whole register: every box in one ZIP
// archive with a manifest (backup_archive.h, backup_manifest.h).
//
// A backup copies each box through the engine, as its file holds it between
// two write batches (vessa/box_snapshot.h), while the boxes stay open.
// A restore is two steps: inspect() reads the archive and checks everything
// (manifest, every box's SHA-256, every frame read back with the engine's
// reader and the registered codecs, record counts) without touching the data;
// restore() then writes the new box files beside the current ones, closes the
// boxes, moves each current file aside and the new one in its place, and
// opens the boxes again. A failure at any step puts the current files back
// and reopens them, so the register is whole either way; a marker file makes
// the next start finish that when the process dies half-way.
//
// All file work goes through a vessa::FileSystem, so tests inject faults.

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "backup_manifest.h"
#include "work_progress.h"
#include "vessa/file_system.h"

class VessaService;

class BackupService {
 public:
  explicit BackupService(VessaService& service,
                         std::shared_ptr<vessa::FileSystem> fs = vessa::defaultFileSystem());

  // The file name a save dialog proposes for a backup made on that day.
  static QString proposedFileName(const QDate& day);
  // The French label of a box ("Équipements", …), the box name when unknown.
  static QString boxLabel(const QString& boxName);

  // Writes a backup of the open register to path (through a temporary file
  // beside it, renamed over it once synced). Throws BackupError. Progress is
  // told per box, for the archive and per written chunk; a cancel between
  // them throws BackupError(backupCancelled) with no file left at path.
  QCoro::Task<backup::Manifest> createBackup(QString path, WorkProgress progress = {});

  // A checked backup, ready to replace the register.
  struct Plan {
    backup::Manifest manifest;
    std::vector<QByteArray> boxFiles;  // in the order of manifest.boxes
  };
  // Reads and checks a backup; changes nothing. Throws BackupError. The
  // whole check (reading, unpacking, checksums, decoding every record) runs
  // on a worker, within the limits of backup_limits.h. Progress is told after
  // the unpacking and per box checked; a cancel between them throws
  // BackupError(checkCancelled).
  QCoro::Task<Plan> inspect(QString path, WorkProgress progress = {}) const;

  // Replaces the box files with the plan's and reopens the boxes.
  // Throws BackupError with the current data kept: restoreFailed() with the
  // boxes open again on it, or, when even putting the files back failed,
  // restartNeeded() with the boxes closed, to be put back at the next start.
  QCoro::Task<void> restore(Plan plan);

  // At start, before the boxes open: a restore cut short (the process died,
  // or it could not put the files back) leaves a marker in the folder; the
  // current files then go back in place. Without a marker, leftovers of a
  // restore are removed. False when the files could not all be put back:
  // the marker stays and the boxes must not open. Never throws.
  static bool recoverInterruptedRestore(vessa::FileSystem& fs, const QString& folder);

  // A restore that failed and asked for a restart has left its marker: no
  // new restore until a start has put the files back.
  bool restorePending() const;

  // The current record count of each box, in the order the service opens them.
  std::vector<std::pair<QString, qint64>> currentCounts() const;

  // The confirmation's text: the backup's date and, per box, how many
  // records the backup holds against how many there are now.
  QString confirmationText(const Plan& plan) const;

  // A backup or a restore of this register is under way (in this process):
  // another one started meanwhile throws BackupError(otherWorkRunning).
  static bool busyFor(const VessaService& service);

  // The box names, in the service's order.
  static const std::vector<QString>& boxNames();
  // The boxes that older backups do not hold; such a backup restores them
  // empty.
  static const std::vector<QString>& boxesAddedLater();

  // Where a box's file lives, for a box name.
  std::string boxFilePath(const QString& boxName) const;

 private:
  VessaService& service_;
  std::shared_ptr<vessa::FileSystem> fs_;
};
