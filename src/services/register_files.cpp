/*
 * Decides whether a file belongs to a register, by name alone or by name and folder together. The
 * names are derived from storedBoxNames() at each call, so a kind added to that table is covered
 * here too. noteFolder() fills a process-wide set under a mutex, and isRegisterFile() matches only
 * folders noted before it is called.
 */
#include "register_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include "stored_kinds.h"

namespace register_files {
namespace {

bool isLockName(const QString& name) {
  return name.endsWith(QStringLiteral(".lock"), Qt::CaseInsensitive);
}

QMutex& foldersMutex() {
  static QMutex mutex;
  return mutex;
}
QSet<QString>& folders() {
  static QSet<QString> set;
  return set;
}

// canonicalFilePath() is empty for a folder that does not exist, so the cleaned absolute path
// stands in. noteFolder() and isRegisterFile() must both go through here, or two spellings of one
// folder would not match.
QString canonicalFolder(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  return (canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical).toLower();
}

}  // namespace

bool isOwnFileName(const QString& fileName) {
  const QString name = fileName.toLower();
  if (name == QLatin1String(kRestoreMarker) || name == QLatin1String(kFolderLock)) return true;
  for (const QString& box : storedBoxNames()) {
    // The box "kanbanTasks" gives kanbantasks.vessa, and its restore files append to that whole
    // name: kanbantasks.vessa.restore.
    const QString base = box.toLower();
    const QString boxFile = base + QStringLiteral(".vessa");
    for (const QString& own :
         {boxFile, base + QStringLiteral(".vessac"), base + QStringLiteral(".lock"),
          boxFile + QLatin1String(kIncomingSuffix), boxFile + QLatin1String(kAsideSuffix)}) {
      if (name == own) return true;
    }
  }
  return false;
}

QStringList presentIn(const QString& folder) {
  QStringList files;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
    // isOwnFileName() accepts lock files as well, hence the second test.
    if (isOwnFileName(info.fileName()) && !isLockName(info.fileName()))
      files.append(info.fileName());
  }
  return files;
}

void noteFolder(const QString& folder) {
  if (folder.isEmpty()) return;
  QMutexLocker lock(&foldersMutex());
  folders().insert(canonicalFolder(folder));
}

bool isRegisterFile(const QString& path) {
  if (path.isEmpty()) return false;
  QFileInfo target(path);
  // A link is judged by where it leads: writing through it would land there.
  if (target.isSymLink()) target = QFileInfo(target.symLinkTarget());
  if (!isOwnFileName(target.fileName())) return false;
  const QString folder = canonicalFolder(target.absolutePath());
  QMutexLocker lock(&foldersMutex());
  return folders().contains(folder);
}

QString refusalReason() {
  return QStringLiteral(
      "ce fichier fait partie des données de l'application ; choisissez un autre nom ou un autre "
      "dossier.");
}

QString refusalMessage() {
  QString text = refusalReason();
  text[0] = text[0].toUpper();
  return text;
}

}  // namespace register_files
