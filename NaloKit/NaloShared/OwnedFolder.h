#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

// Folders of ours opened by descriptor, and the files in them read and replaced in one
// step. The program's inner folders (the take folder, the update staging folder) never
// follow a link planted in their place; the learner's own folders and files (progress,
// settings), where a link is one the learner made, are read and saved through it.
namespace OwnedFolder {

// Whether a link at a folder's or a file's name leads on to what it names.
enum class Links { refused, followed };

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

// Opens `name` under `parentFd` only when it is a folder owned by this user (reached
// through a link only when `links` says so); -1 otherwise. The caller closes it.
int open(int parentFd, const char* name, Links links = Links::refused);

// Makes the folder at `path` with every missing folder above it, each readable by its
// owner only (0700, as the base-directory convention asks of the folders a program makes,
// whatever the umask). Folders that are there stay as they are. False when there is no
// folder at `path` afterwards.
bool makePath(const QString& path);

// Opens the folder `base`/`ours`[0]/`ours`[1]/... The base is the user's own (their data
// or configuration folder: made by makePath when `create`, and it may be a link). Each
// folder of `ours` must be a folder of this user (a link to one only when `links` says
// so): it is made (0700) when missing and `create` is set, and closed up to 0700 when it
// was left open to others. An invalid Fd with errno set when any step fails.
Fd openPrivate(const QString& base, const QStringList& ours, bool create, Links links = Links::refused);

// The file `name` in the folder: ELOOP for a link unless `links` follows it, ENOLINK for a
// followed link that leads to no file (its disk not mounted, its file moved: unlike a
// missing name, the file may be back next time), EISDIR/EINVAL for what is not a regular
// file, EFBIG (and nothing read) for a file of more than `limit` bytes.
std::expected<QByteArray, int> readFile(int folderFd, const QByteArray& name,
                                        qint64 limit = std::numeric_limits<qint64>::max(),
                                        Links links = Links::refused);

// Where a file lies: the folder that holds it, by device and inode. Another folder at the
// same path (the empty mount point of a disk that went away, a folder made again) is
// another place.
struct Place {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Place&) const = default;
};

// The place of the file `name` leads to (through links when `links` follows them); the
// file itself may be missing.
std::expected<Place, int> placeOf(int folderFd, const QByteArray& name, Links links = Links::refused);

// Replaces `name` in the folder with `bytes` in one step: the bytes go to a new file
// (0600) beside it, are flushed to the disk, and the new file is renamed over the name.
// A link standing at the name is replaced itself, or, when `links` follows it, stays and
// what it leads to is replaced the same way in that file's own folder. With `only`, the
// file is replaced only where it lies there: ENODEV, and nothing written, when it lies
// elsewhere now. On failure the old file is untouched and the errno is returned.
// A `scratch` file, which nothing needs back after a crash, skips the flush to the disk.
// While it is written the new file is held locked, so that removeLeftovers can tell it
// from one that a save cut short left behind.
enum class Durability { kept, scratch };
std::expected<void, int> replaceFile(int folderFd, const QByteArray& name, const QByteArray& bytes,
                                     Durability durability = Durability::kept, Links links = Links::refused,
                                     std::optional<Place> only = std::nullopt);

// Sets the file `name` leads to aside, in its own folder, under the first of
// `asideName(1)`, `asideName(2)`, ... that nothing has there; returns that name. A link
// followed at `name` would then lead to no file, which a later start takes for a file out
// of reach: `fresh` takes the file's place instead. It is written first, under a temporary
// name, and the file keeps its name until the fresh one takes it, so that a disk without
// room, or a process killed on the way, leaves it where it was. The errno when it can't be
// done; then nothing has moved.
std::expected<QByteArray, int> setAside(int folderFd, const QByteArray& name,
                                        const std::function<QByteArray(int attempt)>& asideName,
                                        const QByteArray& fresh, Links links = Links::refused);

// Whether the open file `fd` has the name `name` in the folder (a path from the current
// folder with AT_FDCWD): that name itself, not what a link there leads to.
bool sameFile(int fd, int folderFd, const QByteArray& name);

// The names in the folder, but "." and "..".
std::vector<QByteArray> entryNames(int folderFd);

// Deletes the new files that replaceFile left in the folder when a save was cut short
// (the process killed, the computer off), leaving those a live save is writing. When
// `name` is given and is a link followed by `links`, the folder of the file it leads to
// is cleared too, as saves through the link write there. Failures are ignored.
void removeLeftovers(int folderFd, const QByteArray& name = {}, Links links = Links::refused);

// Renames `from` to `to` (full paths) unless something already has the name `to`; a link
// is moved itself. The errno on failure.
std::expected<void, int> moveAside(const QString& from, const QString& to);

// The file that `path` names once every link on the way is followed, when a link stands
// at its name; `path` itself when none does. Empty for a link that leads to no file.
QString linkedFile(const QString& path);

// The errno as a message.
QString errorText(int code);

}
