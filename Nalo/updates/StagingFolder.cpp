#include "StagingFolder.h"

#include "OwnedFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

using OwnedFolder::Fd;

namespace {

// The staging folder and the "Amvi" folder above it are ours alone; the folders above
// those are the user's own data folder (missing ones are made 0700).
Fd openStaging(const QString& folder, bool create)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QString amvi = QDir::cleanPath(clean + QStringLiteral("/.."));
    return OwnedFolder::openPrivate(QDir::cleanPath(amvi + QStringLiteral("/..")),
                                    {QDir(amvi).dirName(), QDir(clean).dirName()}, create);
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
    auto bytes = OwnedFolder::readFile(folderFd.get(), QFile::encodeName(name), expectedSize);
    if (!bytes || bytes->size() != expectedSize) return std::nullopt;
    return std::move(*bytes);
}

bool write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const Fd folderFd(openStaging(folder, true));
    if (!folderFd.valid()) return false;
    // A package is large: what an earlier write cut short left must not pile up.
    OwnedFolder::removeLeftovers(folderFd.get());
    return OwnedFolder::replaceFile(folderFd.get(), QFile::encodeName(name), bytes).has_value();
}

void removeLeftovers(const QString& folder)
{
    const Fd folderFd(openStaging(folder, false));
    if (folderFd.valid()) OwnedFolder::removeLeftovers(folderFd.get());
}

void removeOldPackages(const QString& folder, const std::optional<QString>& keep)
{
    const Fd folderFd(openStaging(folder, false));
    if (!folderFd.valid()) return;
    const QByteArray kept = keep ? QFile::encodeName(*keep) : QByteArray();
    std::vector<QByteArray> doomed = OwnedFolder::entryNames(folderFd.get());
    std::erase_if(doomed, [&](const QByteArray& name) {
        return !name.startsWith("Amvi-") || !name.endsWith(".deb") || (keep && name == kept);
    });
    for (const QByteArray& name : doomed) {
        struct stat st {};
        // A folder that happens to carry such a name is not ours to empty.
        if (::fstatat(folderFd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            ::unlinkat(folderFd.get(), name.constData(), 0);
    }
}

}
