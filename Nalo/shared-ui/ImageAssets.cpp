#include "ImageAssets.h"

#include "AvatarTile.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <cmath>

namespace {

QStringList& folderList()
{
    static QStringList folders{QStringLiteral(":/qt/qml/Nalo/images")};
    return folders;
}

// Pixel widths read from the pictures' headers, by address.
QHash<QUrl, int>& widthCache()
{
    static QHash<QUrl, int> widths;
    return widths;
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
    widthCache().clear();
}

int ImageAssets::decodeWidth(const QString& name, double shownWidth) const
{
    if (!(shownWidth > 0)) return 0;
    const std::optional<QUrl> url = find(name);
    if (!url) return 0;
    auto cached = widthCache().find(*url);
    if (cached == widthCache().end()) {
        const QString path = url->isLocalFile() ? url->toLocalFile() : u':' + url->path();
        cached = widthCache().insert(*url, QImageReader(path).size().width());
    }
    const int full = *cached;
    if (full <= 0) return 0;
    if (shownWidth >= full) return full;
    const int needed = int(std::ceil(shownWidth));
    int width = full;
    while (width / 2 >= needed)
        width /= 2;
    return width;
}

QString ImageAssets::portraitName(const QString& speaker) const
{
    return AvatarTile::portraitName(speaker).value_or(QString());
}
