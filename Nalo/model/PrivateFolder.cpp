/*
 * Opens or makes user-private folders through OwnedFolder, and resolves paths that pass through a
 * symbolic link.
 */
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFolder {

OwnedFolder::Fd open(const QString& path, bool create, OwnedFolder::Links links)
{
    // The path is cleaned and made absolute, then opened as one name inside its parent.
    const QFileInfo folder(QDir::cleanPath(QDir(path).absolutePath()));
    return OwnedFolder::openPrivate(folder.absolutePath(), {folder.fileName()}, create, links);
}

std::optional<OwnedFolder::Place> linkedPlace(int folderFd, const QString& path)
{
    const QFileInfo file(path);
    // Gives none unless the file or its parent folder is a symbolic link.
    if (!QFileInfo(file.absolutePath()).isSymLink() && !file.isSymLink()) return std::nullopt;
    const auto place = OwnedFolder::placeOf(folderFd, QFile::encodeName(file.fileName()), OwnedFolder::Links::followed);
    if (!place) return std::nullopt;
    return *place;
}

bool make(const QString& path)
{
    return open(path).valid();
}

}
