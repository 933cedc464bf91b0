#include "OwnedFolder.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

Q_CORE_EXPORT QString qt_error_string(int errorCode);

namespace OwnedFolder {

Fd& Fd::operator=(Fd&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

Fd::~Fd()
{
    if (m_fd >= 0) ::close(m_fd);
}

int open(int parentFd, const char* name)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

bool makePath(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QString made;
    for (const QString& part : clean.split(u'/', Qt::SkipEmptyParts)) {
        made += u'/' + part;
        const QByteArray name = QFile::encodeName(made);
        // Only what is missing is made; what is there, link or not, is the user's own.
        if (::mkdir(name.constData(), 0700) == 0) {
            // mkdir takes the umask away; the mode must not depend on it either way.
            ::chmod(name.constData(), 0700);
            continue;
        }
        if (errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(QFile::encodeName(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

Fd openPrivate(const QString& base, const QStringList& ours, bool create)
{
    const QString clean = QDir::cleanPath(QDir(base).absolutePath());
    if (create && !makePath(clean)) return Fd();
    Fd folder(::open(QFile::encodeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString& part : ours) {
        if (!folder.valid()) return folder;
        const QByteArray name = QFile::encodeName(part);
        const bool made = create && ::mkdirat(folder.get(), name.constData(), 0700) == 0;
        if (create && !made && errno != EEXIST) return Fd();
        Fd inner(open(folder.get(), name.constData()));
        struct stat st {};
        // One made now gets exactly 0700 whatever the umask; one found open to others
        // (made by an older version, or by hand) loses the others' access.
        if (inner.valid() && ::fstat(inner.get(), &st) == 0 && (made || (st.st_mode & 077) != 0))
            ::fchmod(inner.get(), made ? 0700 : st.st_mode & 07700);
        folder = std::move(inner);
    }
    return folder;
}

std::expected<QByteArray, int> readFile(int folderFd, const QByteArray& name, qint64 limit)
{
    const Fd file(::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return std::unexpected(errno);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return std::unexpected(errno);
    if (S_ISDIR(st.st_mode)) return std::unexpected(EISDIR);
    if (!S_ISREG(st.st_mode)) return std::unexpected(EINVAL);
    if (st.st_size > limit) return std::unexpected(EFBIG);
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(errno);
        if (n == 0) return bytes;
        // A file that grows while it is read must not pass the limit either.
        if (bytes.size() + n > limit) return std::unexpected(EFBIG);
        bytes.append(chunk, n);
    }
}

std::expected<void, int> replaceFile(int folderFd, const QByteArray& name, const QByteArray& bytes,
                                     Durability durability)
{
    const QByteArray temporary = ".partial-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    int failure = 0;
    {
        const Fd file(
            ::openat(folderFd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid()) return std::unexpected(errno);
        // openat's mode passes through the umask: the file is the user's alone either way.
        if (::fchmod(file.get(), 0600) != 0) failure = errno;
        qint64 done = 0;
        while (!failure && done < bytes.size()) {
            const ssize_t n = ::write(file.get(), bytes.constData() + done, std::size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failure = errno;
            else if (n == 0) failure = EIO;
            else done += n;
        }
        if (!failure && durability == Durability::kept && ::fsync(file.get()) != 0) failure = errno;
    }
    if (!failure && ::renameat(folderFd, temporary.constData(), folderFd, name.constData()) == 0) return {};
    if (!failure) failure = errno;
    ::unlinkat(folderFd, temporary.constData(), 0);
    return std::unexpected(failure);
}

std::expected<void, int> moveAside(const QString& from, const QString& to)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                    RENAME_NOREPLACE)
        != 0)
        return std::unexpected(errno);
    return {};
}

QString errorText(int code)
{
    return qt_error_string(code);
}

}
