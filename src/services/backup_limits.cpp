/*
 * Derives the bounds for unpacking a backup from its size and box names; createBackup() uses the
 * same frame walk, so it writes no box that a restore would refuse for its frame lengths.
 */
#include "backup_limits.h"

#include <algorithm>
#include <memory>

#include "backup_manifest.h"
#include "vessa/format.h"

namespace backup::limits {

qint64 maxInflatedBytes(qint64 archiveBytes) {
  // An archive of 100 KiB gets the 16 MiB floor, 1 MiB gets 32 MiB, and 10 MiB is cut from 320 to
  // 256 MiB.
  return std::min(kMaxFileBytes, std::max(qint64(16) << 20, 32 * archiveBytes));
}

bool framesWithinLimit(const QByteArray& soFar, qint64* checkedUpTo) {
  qint64 at = *checkedUpTo;
  // Only the length field must have arrived: a 100-byte frame seen after 10 bytes moves `at` to
  // 100, and the next call resumes there.
  while (at + qint64(vessa::format::kLengthFieldSize) <= soFar.size()) {
    const uint32_t length =
        vessa::format::getUint32(reinterpret_cast<const uint8_t*>(soFar.constData()) + at);
    if (length < vessa::format::kMinFrameLength || length > kMaxFrameBytes) return false;
    at += length;
  }
  *checkedUpTo = at;
  return true;
}

ReadLimits forBackup(qint64 archiveBytes, const std::map<QString, QString>& boxFileNames) {
  ReadLimits limits;
  limits.maxEntries = int(boxFileNames.size()) + 1;
  limits.requiredName = QString::fromLatin1(kManifestName);
  limits.maxTotalBytes = maxInflatedBytes(archiveBytes);
  std::map<QString, bool> isBoxFile;
  for (const auto& [box, file] : boxFileNames) isBoxFile[file] = true;
  const qint64 total = limits.maxTotalBytes;
  limits.maxBytesOf = [isBoxFile, total](const QString& name) -> qint64 {
    if (name == QLatin1String(kManifestName)) return kMaxManifestBytes;
    return isBoxFile.count(name) ? total : -1;
  };
  // Where the next frame starts in each box file read so far.
  auto walked = std::make_shared<std::map<QString, qint64>>();
  // The offsets persist between calls and are shared by copies of the function, so each archive
  // needs fresh limits.
  limits.acceptsSoFar = [isBoxFile, walked](const QString& name, const QByteArray& soFar) {
    if (!isBoxFile.count(name)) return true;
    return framesWithinLimit(soFar, &(*walked)[name]);
  };
  return limits;
}

}  // namespace backup::limits
