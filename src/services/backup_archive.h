#pragma once
// The container of a backup: a ZIP archive (written and read by libarchive)
// held in memory. A ZIP file opens with the tools every workstation has, so
// whoever supports the users can look inside a backup without this program.

#include <QByteArray>
#include <QString>

#include <vector>

namespace backup {

struct ArchiveEntry {
  QString name;
  QByteArray bytes;
};

// The entries, compressed, in this order, the archive sealed by a SHA-256
// of all its bytes in its comment. Throws BackupError.
QByteArray writeZip(const std::vector<ArchiveEntry>& entries);

// Every regular file of the archive, in archive order. Throws BackupError
// for anything that is not a sealed ZIP archive (a seal that does not hold:
// damaged when the archive starts as a backup does), for a damaged entry, for
// an entry that is not a plain file, and once the entries together exceed
// maxTotalBytes (a small file that would unpack to gigabytes).
std::vector<ArchiveEntry> readZip(const QByteArray& archive, qint64 maxTotalBytes);

}  // namespace backup
