#include "PrivateFolder.h"

#include <QDir>
#include <QFileInfo>

namespace PrivateFolder {

OwnedFolder::Fd open(const QString& path, bool create)
{
    const QFileInfo folder(QDir::cleanPath(QDir(path).absolutePath()));
    return OwnedFolder::openPrivate(folder.absolutePath(), {folder.fileName()}, create);
}

bool make(const QString& path)
{
    return open(path).valid();
}

}
