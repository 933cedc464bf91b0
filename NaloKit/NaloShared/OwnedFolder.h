#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <limits>

// Folders of ours opened by descriptor, so that a link planted in their place is never
// followed, and the files in them read and replaced without following links either: the
// progress and settings folders, the take folder, the update staging folder.
namespace OwnedFolder {

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(Fd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Opens `name` under `parentFd` only when it is a real folder (not a link to one) owned
// by this user; -1 otherwise. The caller closes it.
int open(int parentFd, const char* name);

// Makes the folder at `path` with every missing folder above it, each readable by its
// owner only (0700, as the base-directory convention asks of the folders a program makes,
// whatever the umask). Folders that are there stay as they are. False when there is no
// folder at `path` afterwards.
bool makePath(const QString& path);

// Opens the folder `base`/`ours`[0]/`ours`[1]/... The base is the user's own (their data
// or configuration folder: made by makePath when `create`, and it may be a link). Each
// folder of `ours` must be a real folder of this user, never a link: it is made (0700)
// when missing and `create` is set, and closed up to 0700 when it was left open to
// others. An invalid Fd with errno set when any step fails.
Fd openPrivate(const QString& base, const QStringList& ours, bool create);

// The file `name` in the folder, read without following a link: ELOOP for a link,
// EISDIR/EINVAL for what is not a regular file, EFBIG (and nothing read) for a file of
// more than `limit` bytes.
std::expected<QByteArray, int> readFile(int folderFd, const QByteArray& name,
                                        qint64 limit = std::numeric_limits<qint64>::max());

// Replaces `name` in the folder with `bytes` in one step: the bytes go to a new file
// (0600) beside it, are flushed to the disk, and the new file is renamed over the name.
// The rename replaces a link standing at the name itself, never what it points to. On
// failure the old file is untouched and the errno is returned.
// A `scratch` file, which nothing needs back after a crash, skips the flush to the disk.
enum class Durability { kept, scratch };
std::expected<void, int> replaceFile(int folderFd, const QByteArray& name, const QByteArray& bytes,
                                     Durability durability = Durability::kept);

// Renames `from` to `to` (full paths) unless something already has the name `to`; a link
// is moved itself. The errno on failure.
std::expected<void, int> moveAside(const QString& from, const QString& to);

// The errno as a message.
QString errorText(int code);

}
