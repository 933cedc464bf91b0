#include "TakeStore.h"

#include "OwnedFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

using OwnedFolder::Fd;

namespace {

// Creates the take folder if needed and opens it when it is safely ours.
int openTakeFolder(const QString& directory, bool create)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(directory));
    if (create) {
        QDir().mkpath(QFileInfo(QDir::cleanPath(directory)).absolutePath());
        ::mkdir(path.constData(), 0700);  // an existing folder is no error
    }
    const int fd = OwnedFolder::open(AT_FDCWD, path.constData());
    // A folder of ours left open to others (made before, or by hand) is closed up again:
    // takes are the learner's voice.
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0700);
    return fd;
}

std::vector<QByteArray> entryNames(int folderFd)
{
    std::vector<QByteArray> names;
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return names;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

void removeContents(int folderFd)
{
    for (const QByteArray& name : entryNames(folderFd)) {
        struct stat st {};
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const Fd sub(::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.valid()) removeContents(sub.get());
            ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folderFd, name.constData(), 0);
        }
    }
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

}

TakeStore::TakeStore(QString directory) : m_directory(QDir::cleanPath(QDir(directory).absolutePath())) {}

QString TakeStore::defaultDirectory(const QProcessEnvironment& environment)
{
    // A relative runtime folder is invalid by the base-directory rules and is ignored.
    QString base = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir::cleanPath(base + QStringLiteral("/NaloTakes"));
}

QString TakeStore::newFileURL() const
{
    // Only made here; the write checks the folder again.
    const Fd created(openTakeFolder(m_directory, true));
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".wav");
    return m_directory + QLatin1Char('/') + name;
}

bool TakeStore::write(const QString& fileURL, const QByteArray& bytes) const
{
    const QFileInfo info(QDir::cleanPath(fileURL));
    if (info.absolutePath() != m_directory || info.fileName().isEmpty() || info.fileName().startsWith(QLatin1Char('.')))
        return false;
    const Fd folder(openTakeFolder(m_directory, true));
    if (!folder.valid()) return false;

    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray temporary = "." + name + "." + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    const Fd file(
        ::openat(folder.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid()) return false;
    if (!writeAll(file.get(), bytes)
        || ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return false;
    }
    return true;
}

void TakeStore::clear() const
{
    const Fd folder(openTakeFolder(m_directory, false));
    if (folder.valid()) removeContents(folder.get());
}
