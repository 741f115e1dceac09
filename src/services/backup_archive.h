#pragma once
// The container of a backup: a ZIP archive (written and read by libarchive)
// held in memory. A ZIP file opens with the tools every workstation has, so
// whoever supports the users can look inside a backup without this program.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace backup {

struct ArchiveEntry {
  QString name;
  QByteArray bytes;
};

// The entries, compressed, in this order, the archive sealed by a SHA-256
// of all its bytes in its comment. Throws BackupError.
QByteArray writeZip(const std::vector<ArchiveEntry>& entries);
// Seals a ZIP archive whose end record has no comment yet (writeZip's last
// step; tests seal archives they craft).
QByteArray sealZip(QByteArray zip);

// Every regular file of the archive, in archive order. Throws BackupError
// for anything that is not a sealed ZIP archive (a seal that does not hold:
// damaged when the archive starts as a backup does), for a damaged entry, for
// an entry that is not a plain file, and once the entries together exceed
// maxTotalBytes (a small file that would unpack to gigabytes).
std::vector<ArchiveEntry> readZip(const QByteArray& archive, qint64 maxTotalBytes);

// What an archive from outside may hold; anything past it is refused as
// damaged before it costs more than the limit.
struct ReadLimits {
  // Entries in the central directory, and entries met while reading.
  int maxEntries = 0;
  // A name the directory must list, else the file is not of this kind at all.
  QString requiredName;
  // All entries together, inflated.
  qint64 maxTotalBytes = 0;
  // An entry's largest accepted size, asked with its name before any of
  // its bytes is inflated; below zero refuses the name.
  std::function<qint64(const QString& name)> maxBytesOf;
  // Asked as an entry's bytes grow (a chunk at a time); false refuses.
  std::function<bool(const QString& name, const QByteArray& soFar)> acceptsSoFar;
};

// readZip within limits: only stored or deflated entries; their number,
// names and declared sizes checked in the central directory first, then
// again while reading.
std::vector<ArchiveEntry> readZip(const QByteArray& archive, const ReadLimits& limits);

}  // namespace backup
