/*
 * Carries a backup request between two processes over a local socket whose name both sides compute
 * from the data folder. The asking side, askForBackup(), blocks: it sends one line, then reads
 * until the other side closes the connection. The serving side is a BackupChannel on the event
 * loop, where listen() opens the socket, accept() takes the waiting connections and serve() runs
 * one coroutine for each. Since a socket or the channel can go away while serve() is suspended, it
 * checks its guards after waiting.
 */
#include "backup_channel.h"

#include "backup_messages.h"
#include "backup_service.h"
#include "vessa_service.h"
#include "write_operation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QtDebug>

#include <qcoro/qcorosignal.h>

#include <chrono>

namespace backup_channel {
// Bytes read before a request without a newline is given up.
constexpr qint64 kMaxRequest = 8192;
// The trailing space belongs to the prefix: serve() cuts these 7 characters off, and the rest of
// the line is the path.
const QByteArray kBackup = QByteArrayLiteral("backup ");

namespace {

// canonicalFilePath() resolves links and "..", but is empty for a folder that does not exist; the
// cleaned absolute path then stands in.
QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

} // namespace

QString dataFolderFor(const QString &dataDir)
{
    return dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : dataDir;
}

// Both sides must get the same name, so a change here cuts off copies already running. The name
// ends with 16 hexadecimal digits, the first 8 bytes of the digest.
QString channelName(const QString &dataFolder)
{
    const QByteArray digest = QCryptographicHash::hash(canonicalFolder(dataFolder).toUtf8(),
                                                       QCryptographicHash::Sha256);
    return QStringLiteral("ornavel-sauvegarde-") + QString::fromLatin1(digest.toHex().left(16));
}

std::optional<Answer> askForBackup(const QString &dataFolder, const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(channelName(dataFolder));
    if (!socket.waitForConnected(3000))
        return std::nullopt;
    // Made absolute here, because the serving process may have another working directory.
    socket.write(kBackup + QDir(path).absolutePath().toUtf8() + '\n');
    if (!socket.waitForBytesWritten(3000))
        return std::nullopt;
    QByteArray reply;
    // Until the copy closes the connection, with its answer whole.
    while (socket.state() == QLocalSocket::ConnectedState) {
        // The wait also returns false when the connection closes, which is the normal end; only a
        // false while still connected is a timeout. The 30 minutes apply to each wait, not to the
        // whole exchange.
        if (!socket.waitForReadyRead(30 * 60 * 1000) && socket.state() == QLocalSocket::ConnectedState)
            return std::nullopt;
        reply += socket.readAll();
    }
    // Bytes that came in together with the closing are still in the buffer.
    reply += socket.readAll();
    // In "ok\ntext\n", end is 2: the status is the 2 bytes before it and the text starts at byte
    // 3.
    const qsizetype end = reply.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    const QByteArray status = reply.left(end);
    if (status != "ok" && status != "error")
        return std::nullopt;
    return Answer{status == "ok", QString::fromUtf8(reply.mid(end + 1)).trimmed()};
}

} // namespace backup_channel

using backup_channel::kBackup;
using backup_channel::kMaxRequest;

BackupChannel::BackupChannel(VessaService &service, QObject *parent)
    : QObject(parent), m_service(service)
{
}

// Defined here, where QLocalServer is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
BackupChannel::~BackupChannel() = default;

bool BackupChannel::listen(const QString &dataFolder)
{
    const QString name = backup_channel::channelName(dataFolder);
    m_server = std::make_unique<QLocalServer>();
    // Only this user's processes may ask.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &BackupChannel::accept);
    if (m_server->listen(name))
        return true;
    // A socket left by a copy that died: this copy holds the folder's lock,
    // so no other copy serves it.
    QLocalServer::removeServer(name);
    if (m_server->listen(name))
        return true;
    qWarning().noquote() << "BackupChannel: cannot listen:" << m_server->errorString();
    return false;
}

void BackupChannel::accept()
{
    // One signal may stand for several waiting connections. The returned task is not awaited:
    // serve() runs to its first suspension, then goes on from the event loop.
    while (QLocalSocket *socket = m_server->nextPendingConnection())
        serve(socket);
}

QCoro::Task<void> BackupChannel::serve(QLocalSocket *socket)
{
    QPointer<QLocalSocket> guard(socket);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QByteArray request;
    while (guard && !request.contains('\n') && request.size() <= kMaxRequest) {
        if (!socket->bytesAvailable()) {
            const auto ready = co_await qCoro(socket, &QLocalSocket::readyRead,
                                              std::chrono::milliseconds(5000));
            if (!ready || !guard)
                break;
        }
        // The extra byte lets the size reach 8193 and end the loop. With a limit of 8192 exactly,
        // read() would be asked for 0 bytes and the condition would stay true.
        request += socket->read(kMaxRequest + 1 - request.size());
    }
    if (!guard)
        co_return;

    bool written = false;
    QString text;
    // Without a newline (timeout or request too long) the line is empty, so the request is refused
    // rather than run on a cut path.
    const qsizetype end = request.indexOf('\n');
    const QByteArray line = end < 0 ? QByteArray() : request.left(end);
    const QString path = line.startsWith(kBackup) ? QString::fromUtf8(line.mid(kBackup.size())) : QString();
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        text = QStringLiteral("Demande non comprise.");
    } else {
        QPointer<BackupChannel> self(this);
        try {
            BackupService backups(m_service);
            co_await backups.createBackup(path);
            written = true;
            text = backup::messages::saved() + QLatin1Char(' ') + QDir::toNativeSeparators(path);
        } catch (...) {
            text = ornavel::failureMessage(ornavel::WriteOperation::backup, std::current_exception());
        }
        if (!self)
            co_return;
    }
    // If the asker left during the backup, the file is written all the same; only the answer is
    // dropped.
    if (!guard)
        co_return;
    socket->write((written ? QByteArrayLiteral("ok\n") : QByteArrayLiteral("error\n")) + text.toUtf8() + '\n');
    socket->flush();
    // Closes once the pending bytes are sent. The closing is what tells askForBackup() that the
    // answer is whole.
    socket->disconnectFromServer();
}
