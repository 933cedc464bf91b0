#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

namespace {

// Takes group and other access away from the folder at `path` when it is a real
// folder of the user's, opened without following a link so that nothing else is changed.
void closeUp(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 07700);
    ::close(fd);
}

}

bool make(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.isDir()) {
        closeUp(path);
        return true;
    }
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QDir().mkpath(folder.absolutePath())) return false;
    // Made meanwhile by someone else counts as there.
    return QDir().mkdir(path, ownerOnly) || QFileInfo(path).isDir();
}

}
