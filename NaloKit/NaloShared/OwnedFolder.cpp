#include "OwnedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

Q_CORE_EXPORT QString qt_error_string(int errorCode);

namespace OwnedFolder {

namespace {

// replaceFile's new files: ".partial-" and a UUID, a name nothing else of ours (nor, most
// likely, anyone else's) takes.
constexpr char temporaryPrefix[] = ".partial-";

bool isTemporaryName(const QByteArray& name)
{
    if (!name.startsWith(temporaryPrefix)) return false;
    const QByteArray rest = name.mid(qsizetype(sizeof temporaryPrefix) - 1);
    return rest.size() == 36 && !QUuid::fromString(QLatin1String(rest)).isNull();
}

// Where the links at `name` lead: the last name on the way and the folder it stands in
// (held open when it is another folder). What the last name names may be missing.
struct Destination {
    Fd held;
    int folder = -1;
    QByteArray name;
};

std::expected<Destination, int> follow(int folderFd, QByteArray name)
{
    Destination destination{Fd(), folderFd, std::move(name)};
    // The kernel's own limit of links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlinkat(destination.folder, destination.name.constData(), buffer, sizeof buffer);
        if (n < 0 && (errno == EINVAL || errno == ENOENT)) return destination;
        if (n < 0) return std::unexpected(errno);
        if (std::size_t(n) == sizeof buffer) return std::unexpected(ENAMETOOLONG);
        const QByteArray path(buffer, n);
        const qsizetype slash = path.lastIndexOf('/');
        QByteArray last = path.mid(slash + 1);
        if (last.isEmpty() || last == "." || last == "..") return std::unexpected(EISDIR);
        if (slash >= 0) {
            const QByteArray folderPath = slash == 0 ? QByteArray("/") : path.left(slash);
            // A relative link leads on from the folder it stands in.
            Fd next(::openat(destination.folder, folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!next.valid()) return std::unexpected(errno);
            destination.held = std::move(next);
            destination.folder = destination.held.get();
        }
        destination.name = std::move(last);
    }
    return std::unexpected(ELOOP);
}

// A new empty file (0600) in the folder, locked for as long as it is open.
std::expected<std::pair<Fd, QByteArray>, int> makeTemporary(int folderFd)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        QByteArray name = temporaryPrefix + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        Fd file(::openat(folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid()) return std::unexpected(errno);
        if (::flock(file.get(), LOCK_EX) != 0) {
            const int failure = errno;
            ::unlinkat(folderFd, name.constData(), 0);
            return std::unexpected(failure);
        }
        // Between its making and the lock, a clearing of leftovers may have taken it.
        if (sameFile(file.get(), folderFd, name)) return std::pair{std::move(file), std::move(name)};
    }
    return std::unexpected(EAGAIN);
}

// A new file (0600) in the folder holding `bytes`, locked for as long as it is open; it is
// gone again on failure.
std::expected<std::pair<Fd, QByteArray>, int> writeTemporary(int folderFd, const QByteArray& bytes,
                                                             Durability durability)
{
    auto made = makeTemporary(folderFd);
    if (!made) return std::unexpected(made.error());
    const auto& [file, temporary] = *made;
    int failure = 0;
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
    if (!failure) return made;
    ::unlinkat(folderFd, temporary.constData(), 0);
    return std::unexpected(failure);
}

std::expected<void, int> replaceIn(int folderFd, const QByteArray& name, const QByteArray& bytes,
                                   Durability durability)
{
    // The file stays open, and so locked, until it has its name or is gone.
    const auto written = writeTemporary(folderFd, bytes, durability);
    if (!written) return std::unexpected(written.error());
    const QByteArray& temporary = written->second;
    if (::renameat(folderFd, temporary.constData(), folderFd, name.constData()) == 0) return {};
    const int failure = errno;
    ::unlinkat(folderFd, temporary.constData(), 0);
    return std::unexpected(failure);
}

// Where `name` leads: through its links only when they are followed.
std::expected<Destination, int> destinationOf(int folderFd, const QByteArray& name, Links links)
{
    if (links == Links::followed) return follow(folderFd, name);
    return Destination{Fd(), folderFd, name};
}

std::expected<Place, int> placeOfFolder(int folderFd)
{
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return std::unexpected(errno);
    return Place{quint64(st.st_dev), quint64(st.st_ino)};
}

void clearLeftovers(int folderFd)
{
    std::vector<QByteArray> found = entryNames(folderFd);
    std::erase_if(found, [](const QByteArray& name) { return !isTemporaryName(name); });
    for (const QByteArray& name : found) {
        const Fd file(::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A save in progress holds its file locked; one cut short holds nothing.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (sameFile(file.get(), folderFd, name)) ::unlinkat(folderFd, name.constData(), 0);
    }
}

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

int open(int parentFd, const char* name, Links links)
{
    const int fd = ::openat(parentFd, name,
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == Links::refused ? O_NOFOLLOW : 0));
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

Fd openPrivate(const QString& base, const QStringList& ours, bool create, Links links)
{
    const QString clean = QDir::cleanPath(QDir(base).absolutePath());
    if (create && !makePath(clean)) return Fd();
    Fd folder(::open(QFile::encodeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString& part : ours) {
        if (!folder.valid()) return folder;
        const QByteArray name = QFile::encodeName(part);
        const bool made = create && ::mkdirat(folder.get(), name.constData(), 0700) == 0;
        if (create && !made && errno != EEXIST) return Fd();
        Fd inner(open(folder.get(), name.constData(), links));
        struct stat st {};
        // One made now gets exactly 0700 whatever the umask; one found open to others
        // (made by an older version, or by hand) loses the others' access.
        if (inner.valid() && ::fstat(inner.get(), &st) == 0 && (made || (st.st_mode & 077) != 0))
            ::fchmod(inner.get(), made ? 0700 : st.st_mode & 07700);
        folder = std::move(inner);
    }
    return folder;
}

std::expected<QByteArray, int> readFile(int folderFd, const QByteArray& name, qint64 limit, Links links)
{
    const Fd file(::openat(folderFd, name.constData(),
                           O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::refused ? O_NOFOLLOW : 0)));
    if (!file.valid()) {
        const int failure = errno;
        struct stat st {};
        if (failure == ENOENT && ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return std::unexpected(ENOLINK);
        return std::unexpected(failure);
    }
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

bool sameFile(int fd, int folderFd, const QByteArray& name)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::expected<Place, int> placeOf(int folderFd, const QByteArray& name, Links links)
{
    const auto destination = destinationOf(folderFd, name, links);
    if (!destination) return std::unexpected(destination.error());
    return placeOfFolder(destination->folder);
}

std::expected<void, int> replaceFile(int folderFd, const QByteArray& name, const QByteArray& bytes,
                                     Durability durability, Links links, std::optional<Place> only)
{
    // A link the learner made stays, and what it leads to is replaced in its own folder,
    // so that the rename stays one step on one file system.
    const auto destination = destinationOf(folderFd, name, links);
    if (!destination) return std::unexpected(destination.error());
    if (only) {
        const auto place = placeOfFolder(destination->folder);
        if (!place) return std::unexpected(place.error());
        if (*place != *only) return std::unexpected(ENODEV);
    }
    return replaceIn(destination->folder, destination->name, bytes, durability);
}

std::expected<QByteArray, int> setAside(int folderFd, const QByteArray& name,
                                        const std::function<QByteArray(int attempt)>& asideName,
                                        const QByteArray& fresh, Links links)
{
    const auto destination = destinationOf(folderFd, name, links);
    if (!destination) return std::unexpected(destination.error());
    const int folder = destination->folder;
    const QByteArray& file = destination->name;
    const bool linked = destination->held.valid() || file != name;
    // Behind a link, the fresh file is ready before anything moves; it stays locked, so
    // that a clearing of leftovers leaves it, until it has the name or is gone.
    std::optional<std::pair<Fd, QByteArray>> ready;
    if (linked) {
        auto written = writeTemporary(folder, fresh, Durability::kept);
        if (!written) return std::unexpected(written.error());
        ready = std::move(*written);
    }
    const auto giveUp = [&](int failure) -> std::expected<QByteArray, int> {
        if (ready) ::unlinkat(folder, ready->second.constData(), 0);
        return std::unexpected(failure);
    };
    // The fresh file takes the name in one step: the link leads to a file all along.
    const auto takeName = [&]() {
        return !ready || ::renameat(folder, ready->second.constData(), folder, file.constData()) == 0;
    };
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const QByteArray aside = asideName(attempt);
        if (ready) {
            // The file gets its second name first and only then loses the first one to the
            // fresh file, so that no moment leaves the name without a file.
            if (::linkat(folder, file.constData(), folder, aside.constData(), 0) == 0) {
                if (takeName()) return aside;
                const int failure = errno;
                ::unlinkat(folder, aside.constData(), 0);
                return giveUp(failure);
            }
            if (errno == EEXIST) continue;
            // A file system without second names for a file (FAT, say): moved, and replaced
            // at once.
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return giveUp(errno);
        }
        if (::renameat2(folder, file.constData(), folder, aside.constData(), RENAME_NOREPLACE) == 0) {
            if (takeName()) return aside;
            const int failure = errno;
            // Back where it was, for the next start to try again.
            ::renameat2(folder, aside.constData(), folder, file.constData(), RENAME_NOREPLACE);
            return giveUp(failure);
        }
        if (errno != EEXIST) return giveUp(errno);
    }
    return giveUp(EEXIST);
}

void removeLeftovers(int folderFd, const QByteArray& name, Links links)
{
    clearLeftovers(folderFd);
    if (name.isEmpty() || links == Links::refused) return;
    const auto destination = follow(folderFd, name);
    if (destination && destination->held.valid()) clearLeftovers(destination->folder);
}

std::expected<void, int> moveAside(const QString& from, const QString& to)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                    RENAME_NOREPLACE)
        != 0)
        return std::unexpected(errno);
    return {};
}

QString linkedFile(const QString& path)
{
    const QFileInfo named(path);
    return named.isSymLink() ? named.canonicalFilePath() : path;
}

QString errorText(int code)
{
    return qt_error_string(code);
}

}
