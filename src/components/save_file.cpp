/*
 * Suggests a path in the documents folder, lets the user change it in a dialog, and writes bytes
 * to the result, reporting failure as a French phrase. The functions share no state: the caller
 * carries the path from one to the next.
 */
#include "save_file.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "register_files.h"

namespace ornavel {

// An absolute fileName comes back unchanged, because QDir::filePath only prefixes relative names.
QString proposedSavePath(const QString& fileName) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(folder).filePath(fileName);
}

SaveFileChooser saveDialogChooser(const QString& filter) {
  // The filter is captured by value because the chooser is called after this function has
  // returned.
  return [filter](const QString& proposedPath) {
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Enregistrer sous"), proposedPath,
                                        filter);
  };
}

QString writeFailureReason(QFileDevice::FileError error) {
  switch (error) {
    case QFileDevice::PermissionsError:
      return QStringLiteral("accès refusé.");
    case QFileDevice::OpenError:
      return QStringLiteral("le fichier ne peut pas être créé à cet endroit.");
    case QFileDevice::RenameError:
      return QStringLiteral("le fichier existant ne peut pas être remplacé.");
    case QFileDevice::ResourceError:
    case QFileDevice::WriteError:
      return QStringLiteral("l'écriture a échoué (disque plein ?).");
    default:
      return QStringLiteral("erreur d'écriture.");
  }
}

// The checks run in order and the first failure supplies the reason. An empty reason means
// success, so each failure branch must yield text. A short write skips commit(), and QSaveFile
// then drops its temporary file and leaves the target as it was.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason) {
  QSaveFile file(path);
  QString why;
  // QSaveFile would write a temporary file first and fail only at the end.
  if (register_files::isRegisterFile(path))
    why = register_files::refusalReason();
  else if (QFileInfo(path).isDir())
    why = writeFailureReason(QFileDevice::OpenError);
  else if (!file.open(QIODevice::WriteOnly))
    why = writeFailureReason(file.error());
  else if (file.write(bytes) != bytes.size() || !file.commit())
    why = writeFailureReason(file.error() == QFileDevice::NoError ? QFileDevice::WriteError
                                                                  : file.error());
  if (reason) *reason = why;
  return why.isEmpty();
}

}  // namespace ornavel
