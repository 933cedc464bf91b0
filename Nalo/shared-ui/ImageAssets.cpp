#include "ImageAssets.h"

#include "AvatarTile.h"

#include <QFileInfo>

namespace {

QStringList& folderList()
{
    static QStringList folders{QStringLiteral(":/qt/qml/Nalo/images")};
    return folders;
}

}

std::optional<QUrl> ImageAssets::find(const QString& name)
{
    // A name is one file name, never a path.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.')) return std::nullopt;
    for (const QString& folder : folderList()) {
        for (const auto extension : {QLatin1String(".jpg"), QLatin1String(".png")}) {
            const QString path = folder + u'/' + name + extension;
            if (!QFileInfo(path).isFile()) continue;
            if (path.startsWith(u':')) return QUrl(QStringLiteral("qrc") + path);
            return QUrl::fromLocalFile(path);
        }
    }
    return std::nullopt;
}

QStringList ImageAssets::folders()
{
    return folderList();
}

void ImageAssets::setFolders(const QStringList& folders)
{
    folderList() = folders;
}

QString ImageAssets::portraitName(const QString& speaker) const
{
    return AvatarTile::portraitName(speaker).value_or(QString());
}
