#include "PrivateFolder.h"

#include <QDir>
#include <QFileInfo>

namespace PrivateFolder {

bool make(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.isDir()) return true;
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QDir().mkpath(folder.absolutePath())) return false;
    // Made meanwhile by someone else counts as there.
    return QDir().mkdir(path, ownerOnly) || QFileInfo(path).isDir();
}

}
