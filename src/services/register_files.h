#pragma once
// The files a register keeps in its folder: per box its box file, its
// compaction file and its lock, the two side files of a restore, the
// restore's marker and the folder's lock. They belong to the application:
// no save dialog may write over them, and the screenshot run copies them.

#include <QString>
#include <QStringList>

namespace register_files {

// Beside each box file while a restore runs: the new content, then the old.
inline constexpr const char* kIncomingSuffix = ".restore";
inline constexpr const char* kAsideSuffix = ".pre-restore";
// Present while a restore is not settled.
inline constexpr const char* kRestoreMarker = "restore-in-progress";
// Held by the running application for as long as its register is open.
inline constexpr const char* kFolderLock = "ornavel.lock";

// Whether a file name is one of the register's own (case ignored: the
// Windows file system ignores it too).
bool isOwnFileName(const QString& fileName);

// The register's own files that exist in the folder, lock files excepted.
QStringList presentIn(const QString& folder);

// A register folder this process has opened; its files are then guarded.
void noteFolder(const QString& folder);

// Whether the path (or the file a link there leads to) is one of the own
// files of a register this process has opened.
bool isRegisterFile(const QString& path);

// What a save dialog's caller tells the user when it refuses such a path:
// a sentence, and the same as a reason after "L'export a échoué : ".
QString refusalMessage();
QString refusalReason();

}  // namespace register_files
