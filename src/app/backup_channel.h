#pragma once
// The way a command-line backup reaches a running copy of the application:
// the running copy holds the register's folder all day, so `--backup` asks
// it, over a local socket named after the folder, to write the backup with
// the same code and checks as the menu's. The socket is the user's own
// (other accounts cannot connect to it).
//
// One request per connection: the line "backup <absolute path>"; the answer
// is "ok" or "error" on a first line, then the French text to show.

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class VessaService;

namespace backup_channel {

// The folder the register lives in for the --data-dir option (empty: the
// user's documents folder, as the engine does).
QString dataFolderFor(const QString &dataDir);

// The socket's name for a data folder (the same for the same folder however
// it is written).
QString channelName(const QString &dataFolder);

struct Answer
{
    bool written = false;
    QString text;
};

// Asks the copy holding `dataFolder` for a backup at `path`; nothing when no
// copy answers. Blocks until the answer (a backup of a large register takes
// a while).
std::optional<Answer> askForBackup(const QString &dataFolder, const QString &path);

} // namespace backup_channel

// The running copy's side: serves the requests on the GUI thread.
class BackupChannel : public QObject
{
    Q_OBJECT

public:
    explicit BackupChannel(VessaService &service, QObject *parent = nullptr);
    ~BackupChannel() override;

    // Listens for the folder's requests; false (logged) when it cannot.
    bool listen(const QString &dataFolder);

private:
    void accept();
    QCoro::Task<void> serve(QLocalSocket *socket);

    VessaService &m_service;
    std::unique_ptr<QLocalServer> m_server;
};
