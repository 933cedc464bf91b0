/*
 * Mounts a tmpfs or a bind mount, or detaches a mount, inside a private mount namespace that the
 * calling thread enters on its first mount, and fills a file system to its last byte. Each call
 * returns empty on success, or a message built from errno.
 */
#include "TestMounts.h"

#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace TestMounts {

namespace {

QString failure(const char* what)
{
    return QStringLiteral("%1 failed here (%2): this machine does not let the test mount a disk")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// A namespace of the thread's own, whose mounts reach no other.
QString ownNamespace()
{
    // Kept per thread because unshare moves only this thread: each thread tries once and keeps
    // that result, success or failure.
    thread_local QString entered = [] {
        if (::unshare(CLONE_NEWNS) != 0) return failure("unshare(CLONE_NEWNS)");
        // Making / private recursively keeps the test's mounts from propagating back into the
        // parent namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failure("making / private");
        return QString();
    }();
    return entered;
}

}

QString tmpfs(const QString& folder, qint64 bytes)
{
    if (QString why = ownNamespace(); !why.isEmpty()) return why;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return failure("mounting a tmpfs");
    return {};
}

QString bind(const QString& from, const QString& to)
{
    if (QString why = ownNamespace(); !why.isEmpty()) return why;
    if (::mount(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), nullptr, MS_BIND, nullptr) != 0)
        return failure("a bind mount");
    return {};
}

QString unmount(const QString& folder)
{
    // MNT_DETACH unmounts lazily, so it succeeds even while files under the folder are open.
    if (::umount2(QFile::encodeName(folder).constData(), MNT_DETACH) != 0) return failure("unmounting");
    return {};
}

void fill(const QString& folder, const QString& name)
{
    const int fd =
        ::open(QFile::encodeName(folder + u'/' + name).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray block(4096, 'x');
    // Writes 4 KiB blocks until a write fails or writes nothing, then single bytes to use up the
    // partial space left.
    while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {}
    // What is left of a page.
    while (::write(fd, "x", 1) > 0) {}
    ::close(fd);
}

}
