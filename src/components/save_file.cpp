/*
 * Builds the proposed path, wraps Qt's file dialog in a function, and writes the bytes through a
 * temporary file; a refused or failed write ends in an exception.
 */
#include "save_file.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "file_write_error.h"
#include "register_files.h"

namespace ornavel {

QString proposedSavePath(const QString& fileName) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(folder).filePath(fileName);
}

SaveFileChooser saveDialogChooser(const QString& filter) {
  // The filter is captured by copy, so the returned function can outlive the argument.
  return [filter](const QString& proposedPath) {
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Enregistrer sous"), proposedPath,
                                        filter);
  };
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile would write a temporary file first and fail only at the end.
  if (register_files::isRegisterFile(path)) throw FileWriteError::ownRegisterFile();
  if (QFileInfo(path).isDir()) throw FileWriteError(QFileDevice::OpenError, "a folder");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw FileWriteError(file.error(), file.errorString().toStdString());
  // A short write skips commit(), so QSaveFile discards its temporary file and an existing target
  // keeps its old content.
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw FileWriteError(
        file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error(),
        file.errorString().toStdString());
}

}  // namespace ornavel
