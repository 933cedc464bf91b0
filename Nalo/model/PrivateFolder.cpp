#include "PrivateFolder.h"

#include <QDir>
#include <QFileInfo>

namespace PrivateFolder {

OwnedFolder::Fd open(const QString& path, bool create, OwnedFolder::Links links)
{
    const QFileInfo folder(QDir::cleanPath(QDir(path).absolutePath()));
    return OwnedFolder::openPrivate(folder.absolutePath(), {folder.fileName()}, create, links);
}

bool make(const QString& path)
{
    return open(path).valid();
}

}
