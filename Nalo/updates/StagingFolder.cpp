#include "StagingFolder.h"

#include "OwnedFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

using OwnedFolder::Fd;

namespace {

// The staging folder and the "Amvi" folder above it are ours alone; the folders above
// those are the user's own data folder, made as usual when missing.
int openStaging(const QString& folder, bool create)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QString amvi = QDir::cleanPath(clean + QStringLiteral("/.."));
    const QString above = QDir::cleanPath(amvi + QStringLiteral("/.."));
    if (create && !QDir().mkpath(above)) return -1;
    const Fd aboveFd(::open(QFile::encodeName(above).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!aboveFd.valid()) return -1;
    int parentFd = aboveFd.get();
    std::optional<Fd> amviFd;
    for (const QString& path : {amvi, clean}) {
        const QByteArray name = QFile::encodeName(QDir(path).dirName());
        if (create && ::mkdirat(parentFd, name.constData(), 0700) != 0 && errno != EEXIST) return -1;
        const int fd = OwnedFolder::open(parentFd, name.constData());
        if (fd < 0) return -1;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0700);
        if (path == clean) return fd;
        amviFd.emplace(fd);
        parentFd = amviFd->get();
    }
    return -1;
}

}

namespace StagingFolder {

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Amvi/Updates");
}

QString packageName(const QString& version)
{
    return QStringLiteral("Amvi-") + version + QStringLiteral(".deb");
}

std::optional<QByteArray> read(const QString& folder, const QString& name, qint64 expectedSize)
{
    const Fd folderFd(openStaging(folder, false));
    if (!folderFd.valid() || expectedSize < 0) return std::nullopt;
    const Fd file(::openat(folderFd.get(), QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != expectedSize) return std::nullopt;
    QByteArray bytes(expectedSize, Qt::Uninitialized);
    qint64 done = 0;
    while (done < expectedSize) {
        const ssize_t n = ::read(file.get(), bytes.data() + done, std::size_t(expectedSize - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        done += n;
    }
    return bytes;
}

bool write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const Fd folderFd(openStaging(folder, true));
    if (!folderFd.valid()) return false;
    const QByteArray target = QFile::encodeName(name);
    const QByteArray temporary = ".partial-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    bool written = false;
    {
        const Fd file(::openat(folderFd.get(), temporary.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid()) return false;
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(file.get(), bytes.constData() + done, std::size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += n;
        }
        written = done == bytes.size() && ::fsync(file.get()) == 0;
    }
    // rename replaces a link at the target name itself, never what it points to.
    if (written && ::renameat(folderFd.get(), temporary.constData(), folderFd.get(), target.constData()) == 0)
        return true;
    ::unlinkat(folderFd.get(), temporary.constData(), 0);
    return false;
}

void removeOldPackages(const QString& folder, const std::optional<QString>& keep)
{
    const Fd folderFd(openStaging(folder, false));
    if (!folderFd.valid()) return;
    const int listFd = ::dup(folderFd.get());
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    QList<QByteArray> doomed;
    const QByteArray kept = keep ? QFile::encodeName(*keep) : QByteArray();
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith("Amvi-") || !name.endsWith(".deb") || (keep && name == kept)) continue;
        doomed.append(name);
    }
    ::closedir(dir);
    for (const QByteArray& name : doomed) {
        struct stat st {};
        // A folder that happens to carry such a name is not ours to empty.
        if (::fstatat(folderFd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            ::unlinkat(folderFd.get(), name.constData(), 0);
    }
}

}
