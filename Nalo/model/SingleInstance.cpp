#include "SingleInstance.h"

#include "OwnedFolder.h"
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What a later start sends, and what the running process says once it has shown its
// window: one line each.
constexpr char comeForward[] = "come-forward";
constexpr char cameForward[] = "came-forward";

// Who holds a lock, for a person who looks: the process, the program, the computer.
QByteArray holderText()
{
    return QByteArray::number(qint64(::getpid())) + "\namvi\n" + QSysInfo::machineHostName().toUtf8() + '\n';
}

// A file the lock may be written into: a plain file of this user's with no other name,
// so that nothing but the lock is ever emptied.
bool plainFileOfOurs(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
}

// Whether `fd` is still that file, and still has `path` as its one name.
bool namesOpenFile(int fd, const QByteArray& path)
{
    struct stat held {};
    return ::fstat(fd, &held) == 0 && plainFileOfOurs(held) && OwnedFolder::sameFile(fd, AT_FDCWD, path);
}

// Whether a live process listens at `path`: the socket of one that has gone refuses the
// connection. Nothing is sent, and only a socket standing at the name itself counts.
bool someoneListens(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const OwnedFolder::Fd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!probe.valid()) return false;
    if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    // A full queue of connections: someone listens, but doesn't take them.
    return errno == EAGAIN || errno == EINPROGRESS;
}

}

SingleInstance::SingleInstance(QString runtimeFolder, QString dataFolder, QObject* parent)
    : QObject(parent),
      m_folder(std::move(runtimeFolder)),
      m_dataFolder(std::move(dataFolder))
{}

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
    const Outcome data = lockDataFolder();
    if (data == Outcome::heldByAnother) return data;
    const auto refused = [this] {
        m_dataLock = OwnedFolder::Fd();
        m_lock = OwnedFolder::Fd();
        return Outcome::heldByAnother;
    };
    const Outcome runtime = lockRuntimeFolder();
    if (runtime == Outcome::heldByAnother) return refused();
    if (data == Outcome::unavailable && runtime == Outcome::unavailable) return Outcome::unavailable;
    // Someone listening at the socket although the locks could be taken is a process
    // whose lock file lost its name (deleted by hand, or replaced) while it ran: it is
    // still there, and its socket stays.
    if (!m_folder.isEmpty() && someoneListens(QFile::encodeName(socketPath()))) return refused();

    // Who holds the locks, for a person who looks, once they are this process's.
    const QByteArray holder = holderText();
    // In the data folder the text goes to a new file that then takes the name: whatever
    // stood there (a link, another name of someone's file) is replaced, never written into.
    if (m_dataLock.valid())
        (void)OwnedFolder::replaceFile(m_dataLock.get(), QFile::encodeName(QFileInfo(dataLockPath()).fileName()),
                                       holder, OwnedFolder::Durability::scratch);
    // The runtime lock is written into, but only ever as a file with no other name.
    if (m_lock.valid() && namesOpenFile(m_lock.get(), QFile::encodeName(lockPath()))) {
        if (::ftruncate(m_lock.get(), 0) == 0) (void)!::pwrite(m_lock.get(), holder.constData(), holder.size(), 0);
        // It is nobody else's business, whatever the umask or whoever made it first.
        ::fchmod(m_lock.get(), 0600);
    }
    if (!m_folder.isEmpty()) listen();
    return Outcome::acquired;
}

SingleInstance::Outcome SingleInstance::lockDataFolder()
{
    // No data folder: there is no progress file to keep a second process off.
    if (m_dataFolder.isEmpty()) return Outcome::unavailable;
    // The folder the progress is saved in, wherever a link the learner made leads.
    OwnedFolder::Fd folder = PrivateFolder::open(m_dataFolder, true, OwnedFolder::Links::followed);
    if (!folder.valid()) return Outcome::unavailable;
    // The lock is on the folder itself: it has no name of its own that a hand, a clean-up
    // or a file planted in its place could take away, and the folder can't be removed
    // while the progress, or the lock's text, is in it.
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Outcome::heldByAnother : Outcome::unavailable;
    m_dataLock = std::move(folder);
    return Outcome::acquired;
}

SingleInstance::Outcome SingleInstance::lockRuntimeFolder()
{
    // No runtime folder (one that isn't safely the user's gives none): no lock here,
    // rather than one in the root folder.
    if (m_folder.isEmpty()) return Outcome::unavailable;
    OwnedFolder::makePath(m_folder);
    const QByteArray path = QFile::encodeName(lockPath());
    // Another start may take the same steps at the same time: the lock counts only on
    // the file that still has the name once it is held, and a turn is taken again when
    // the other start replaced it meanwhile.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A file made now is this process's alone.
        OwnedFolder::Fd lock(::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!lock.valid()) {
            if (errno != EEXIST) return Outcome::unavailable;
            struct stat named {};
            if (::lstat(path.constData(), &named) != 0) {
                if (errno == ENOENT) continue;
                return Outcome::unavailable;
            }
            // A folder at the name stays, whatever it holds: there is no lock here then,
            // and the data folder's does the work.
            if (S_ISDIR(named.st_mode)) return Outcome::unavailable;
            // Only a plain file of ours with no other name is opened, and later written
            // into. A link, another name of a file, a pipe, a file of someone else's or one
            // this process may not open is no lock of ours: it stays as it is, only its
            // name here goes, and a new file takes it.
            bool ours = plainFileOfOurs(named);
            if (ours) {
                lock = OwnedFolder::Fd(::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
                if (!lock.valid() && errno != EACCES && errno != EPERM) {
                    if (errno == ENOENT || errno == ELOOP) continue;  // replaced meanwhile
                    return Outcome::unavailable;
                }
                ours = lock.valid();
            }
            if (!ours) {
                if (::unlink(path.constData()) != 0 && errno != ENOENT) return Outcome::unavailable;
                continue;
            }
        }
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? Outcome::heldByAnother : Outcome::unavailable;
        // Looked at again with the lock held: it may have been swapped, or given another
        // name, since it was first seen.
        if (!namesOpenFile(lock.get(), path)) continue;
        m_lock = std::move(lock);
        return Outcome::acquired;
    }
    return Outcome::unavailable;
}

void SingleInstance::listen()
{
    // A socket left by a process that died goes: nobody listens there, and with the
    // locks held nobody else may.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine() && socket->bytesAvailable() < 64) return;
                const bool asked = socket->readLine(64).trimmed() == comeForward;
                if (asked) {
                    // Requests are read once the event loop runs, when the window is up;
                    // the receivers have brought it forward by now.
                    emit comeForwardRequested();
                    socket->write(QByteArray(cameForward) + '\n');
                }
                // What was written still goes before the connection closes.
                socket->disconnectFromServer();
            });
        }
    });
    // Without the socket the program still runs; only a later start can't reach it.
    m_server->listen(socketPath());
}

Async<SingleInstance::Answer> SingleInstance::askToComeForward(QString socketPath, Scheduler& clock)
{
    // Without a runtime folder there is no socket to ask at.
    if (socketPath.isEmpty()) co_return Answer::unreachable;
    const Continuation<Answer> answer;
    bool connected = false;
    QByteArray heard;
    QLocalSocket socket;
    QObject::connect(&socket, &QLocalSocket::connected, &socket, [&socket, &connected] {
        connected = true;
        socket.write(QByteArray(comeForward) + '\n');
    });
    QObject::connect(&socket, &QLocalSocket::readyRead, &socket, [&socket, &heard, answer] {
        heard += socket.readAll();
        if (heard.contains('\n'))
            answer.resume(heard.startsWith(QByteArray(cameForward).append('\n')) ? Answer::cameForward
                                                                                    : Answer::notAnswering);
    });
    // Once connected, a close without the answer is no answer.
    QObject::connect(&socket, &QLocalSocket::disconnected, &socket, [answer] { answer.resume(Answer::notAnswering); });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &socket, [&connected, answer] {
        if (!connected) answer.resume(Answer::unreachable);
    });
    // The connection and the write succeed even when the process is stopped or hung (the
    // system takes them for it): only its answer tells that it is there.
    const Scheduler::TimerId patience =
        clock.schedule(clock.now() + answerTime, [answer] { answer.resume(Answer::notAnswering); });
    socket.connectToServer(socketPath);
    const Answer said = co_await answer;
    clock.cancel(patience);
    socket.abort();
    co_return said;
}
