#include "SingleInstance.h"

#include "OwnedFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr char comeForward[] = "come-forward";

}

SingleInstance::SingleInstance(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance()
{
    if (m_server) m_server->close();
}

QString SingleInstance::standardFolder()
{
    // Qt makes a private fallback (0700) when $XDG_RUNTIME_DIR is missing.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::Outcome SingleInstance::acquire()
{
    // No runtime folder (one that isn't safely the user's gives none): no lock, rather
    // than a lock in the root folder.
    if (m_folder.isEmpty()) return Outcome::unavailable;
    OwnedFolder::makePath(m_folder);
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a lock whose process is gone counts as stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const bool held = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        return held ? Outcome::heldByAnother : Outcome::unavailable;
    }
    // QLockFile makes the file as the umask allows; it is nobody else's business.
    QFile::setPermissions(lockPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A socket left by a process that died goes; with the lock held it can't be live.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(comeForward)) emit comeForwardRequested();
                socket->disconnectFromServer();
            });
        }
    });
    // Without the socket the program still runs; only a later start can't reach it.
    m_server->listen(socketPath());
    return Outcome::acquired;
}

bool SingleInstance::askRunningToComeForward(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(QByteArray(comeForward) + '\n');
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}
