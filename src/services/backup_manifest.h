#pragma once
// The manifest of a backup (manifest.json in the archive): what it holds,
// when and by which version it was made, and per box its record count and
// the SHA-256 of its file, so that a restore can check every box before it
// touches anything.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace backup {

inline constexpr const char* kManifestName = "manifest.json";
// Raised when the manifest or the box files change shape; a reader refuses
// manifests of a later version.
inline constexpr int kFormatVersion = 1;

struct BoxEntry {
  QString name;      // the box's name, as the data service opens it
  QString fileName;  // its entry in the archive
  qint64 records = 0;
  qint64 bytes = 0;
  QByteArray sha256;  // lower-case hex
};

struct Manifest {
  int formatVersion = kFormatVersion;
  QDateTime createdAt;
  QString applicationVersion;
  std::vector<BoxEntry> boxes;
};

QByteArray toJson(const Manifest& manifest);
// Throws BackupError: not a manifest of ours (notABackup), a later format
// (newerFormat), or a manifest whose fields do not hold together (damaged).
Manifest manifestFromJson(const QByteArray& json);

QByteArray sha256Hex(const QByteArray& bytes);

}  // namespace backup
