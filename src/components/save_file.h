#pragma once
// Saving a file the user names: the save dialog opened in the documents
// folder with a proposed name, and a whole-or-nothing write (QSaveFile) whose
// failure is a FileWriteError, which ornavel::userMessage() puts into French
// like any other error. Shared by every "save as" of the application
// (printed documents, exported registers).

#include <QByteArray>
#include <QString>

#include <functional>

namespace ornavel {

// Asked for a path with the proposed one (documents folder + proposed name);
// returns the chosen path, empty when the user cancels. Tests hand their own.
using SaveFileChooser = std::function<QString(const QString& proposedPath)>;

// The proposed file name in the user's documents folder.
QString proposedSavePath(const QString& fileName);

// Qt's save dialog titled "Enregistrer sous", with one filter ("Documents
// PDF (*.pdf)"); modal, the window keeps drawing meanwhile.
SaveFileChooser saveDialogChooser(const QString& filter);

// Writes exactly `bytes` to `path`, replacing it only once all is written.
// Throws FileWriteError when it cannot, and when the path is one of the
// register's own files (register_files.h). Safe on any thread.
void writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace ornavel
