/*
 * Lets only one copy run per user. The first copy takes a lock file without waiting and listens on
 * a local socket. Later copies fail to take the lock and send "show\n" to that socket, and the
 * first copy emits showRequested.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace holta::app {

namespace {
const QByteArray kShowRequest = "show\n";

// An empty folder falls back to the runtime location, then to the temp directory.
QString RuntimeFolder(const QString& given) {
    if (!given.isEmpty()) {
        return given;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return folder;
}
} // namespace

SingleInstance::SingleInstance(const QString& key, const QString& folder, QObject* parent)
    : QObject(parent), m_socketPath(QDir(RuntimeFolder(folder)).filePath(key + QStringLiteral(".socket"))),
      m_lock(QDir(RuntimeFolder(folder)).filePath(key + QStringLiteral(".lock"))) {
    // Only a lock whose process is gone counts as stale, however old it is.
    m_lock.setStaleLockTime(0);
}

// There is only a server, and a socket file to remove, if TryAcquire succeeded.
SingleInstance::~SingleInstance() {
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_socketPath);
    }
}

bool SingleInstance::TryAcquire() {
    // A folder passed in by a caller may not exist yet.
    QDir().mkpath(QFileInfo(m_socketPath).absolutePath());
    // Zero means no waiting: a live lock held by another process fails at once.
    if (!m_lock.tryLock(0)) {
        return false;
    }
    // We hold the lock: a socket file left behind belongs to a copy that died.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    // Only the same user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    if (!m_server->listen(m_socketPath)) {
        // Still the only copy; later copies just cannot bring it forward.
        qWarning("single instance: cannot listen on %s: %s", qPrintable(m_socketPath),
                 qPrintable(m_server->errorString()));
    }
    return true;
}

void SingleInstance::OnConnection() {
    // Takes every pending connection, not just one per signal.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // "show" anywhere in a single read chunk counts; anything else is ignored, and the
            // socket is closed either way.
            if (socket->readAll().contains(kShowRequest.trimmed())) {
                emit showRequested();
            }
            socket->disconnectFromServer();
        });
        // Each socket deletes itself once it disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

bool SingleInstance::AskRunningCopyToShow(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // Fails when no copy is listening, for example when the first copy could not listen.
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kShowRequest);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace holta::app
