#pragma once
// The register a screenshot run works on: never the user's. The pictures'
// steps delete, change and add records and perform a restore, so the run
// gets a private folder: empty (the start-up fills it with the demo data),
// or a copy of the register files of the folder given with --data-dir. The
// folder is removed when this object goes, after the boxes have closed.

#include <QString>
#include <QTemporaryDir>

class ScreenshotData
{
public:
    // sourceFolder empty: a fresh folder.
    explicit ScreenshotData(const QString &sourceFolder);

    // Empty when the folder could not be made; error() says why.
    QString folder() const;
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_error;
};
