/*
 * Copies the register files of a source folder into a fresh temporary one for the run to work on.
 * The first failure sets m_error and stops the copying, and folder() then gives an empty path
 * instead of a half-filled folder.
 */
#include "screenshot_data.h"

#include "register_files.h"

#include <QDir>
#include <QFile>

ScreenshotData::ScreenshotData(const QString &sourceFolder)
    : m_dir(QDir::temp().filePath(QStringLiteral("ornavel-captures-XXXXXX")))
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a private data folder: ") + m_dir.errorString();
        return;
    }
    // Without a source the folder stays empty, which is not an error.
    if (sourceFolder.isEmpty())
        return;
    // Read only: the source's files are copied, never opened for writing.
    for (const QString &name : register_files::presentIn(sourceFolder)) {
        if (!QFile::copy(QDir(sourceFolder).filePath(name), m_dir.filePath(name))) {
            m_error = QStringLiteral("cannot copy %1 from %2").arg(name, sourceFolder);
            return;
        }
    }
}

QString ScreenshotData::folder() const
{
    return m_error.isEmpty() ? m_dir.path() : QString();
}
