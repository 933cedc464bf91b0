#include "TakeStore.h"

#include "OwnedFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

using OwnedFolder::Fd;

namespace {

// Creates the take folder if needed and opens it when it is safely ours. A folder of ours
// left open to others (made before, or by hand) is closed up again: takes are the
// learner's voice.
Fd openTakeFolder(const QString& directory, bool create)
{
    const QFileInfo folder(QDir::cleanPath(directory));
    return OwnedFolder::openPrivate(folder.absolutePath(), {folder.fileName()}, create);
}

void removeContents(int folderFd)
{
    for (const QByteArray& name : OwnedFolder::entryNames(folderFd)) {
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

    // A take lives only until the lesson ends: it is not worth a flush to the disk, which
    // would hold up the answer's upload.
    return OwnedFolder::replaceFile(folder.get(), QFile::encodeName(info.fileName()), bytes,
                                    OwnedFolder::Durability::scratch)
        .has_value();
}

void TakeStore::clear() const
{
    const Fd folder(openTakeFolder(m_directory, false));
    if (folder.valid()) removeContents(folder.get());
}
