#pragma once
// Saving a file the user names: the save dialog opened in the documents
// folder with a proposed name, and a whole-or-nothing write (QSaveFile) whose
// failure reads as a short French reason. Shared by every "save as" of the
// application (printed documents, exported registers).

#include <QByteArray>
#include <QFileDevice>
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

// Why a write failed, in French, lower case, ending with a full stop:
// "accès refusé.", "l'écriture a échoué (disque plein ?)."
QString writeFailureReason(QFileDevice::FileError error);

// Writes exactly `bytes` to `path`, replacing it only once all is written.
// False and `reason` (writeFailureReason) when it cannot, and when the path
// is one of the register's own files (register_files.h).
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

}  // namespace ornavel
