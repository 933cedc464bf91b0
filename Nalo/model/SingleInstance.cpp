#include "SingleInstance.h"

#include "OwnedFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr char comeForward[] = "come-forward";

bool namesOpenFile(int fd, const QByteArray& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}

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
    const QByteArray path = QFile::encodeName(lockPath());
    // Another start may take the same steps at the same time: the lock counts only on
    // the file that still has the name once it is held, and a turn is taken again when
    // the other start replaced it meanwhile.
    for (int attempt = 0; attempt < 8; ++attempt) {
        OwnedFolder::Fd lock(::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (!lock.valid()) {
            // A link, or a file this process may not open: no lock of ours. It goes, unless
            // a running process still answers beside it.
            if (errno != ELOOP && errno != EACCES && errno != EPERM) return Outcome::unavailable;
            if (askRunningToComeForward()) return Outcome::heldByAnother;
            if (::unlink(path.constData()) != 0 && errno != ENOENT) return Outcome::unavailable;
            continue;
        }
        struct stat st {};
        if (::fstat(lock.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Outcome::unavailable;
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? Outcome::heldByAnother : Outcome::unavailable;
        if (!namesOpenFile(lock.get(), path)) continue;
        // Who holds it, for a person who looks: the process, the program, the computer.
        const QByteArray holder = QByteArray::number(qint64(::getpid())) + "\namvi\n"
                                  + QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(lock.get(), 0) == 0) (void)!::pwrite(lock.get(), holder.constData(), holder.size(), 0);
        // It is nobody else's business, whatever the umask or whoever made it first.
        ::fchmod(lock.get(), 0600);
        m_lock = std::move(lock);
        break;
    }
    if (!m_lock.valid()) return Outcome::unavailable;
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
