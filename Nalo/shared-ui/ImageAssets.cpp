/*
 * Finds pictures by bare name across an ordered list of folders and caches each picture's header
 * width by address. It also builds the image-provider addresses that draw place photographs. The
 * folder list and the width cache are process-wide statics, and setFolders clears the cache. find
 * underlies contains, picture, source, decodeWidth and photoSource.
 */
#include "ImageAssets.h"

#include "AvatarTile.h"
#include "Place.h"
#include "PlacePhotoProvider.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QQmlEngine>

#include <cmath>

namespace {

// A function-local static, so the list exists at first use whatever order globals are initialised
// in.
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
        // In each folder .jpg is tried before .png, and an earlier folder wins over a later one.
        for (const auto extension : {QLatin1String(".jpg"), QLatin1String(".png")}) {
            const QString path = folder + u'/' + name + extension;
            if (!QFileInfo(path).isFile()) continue;
            // A resource path ":/x" becomes the address "qrc:/x"; any other path becomes a file
            // address.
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
        // Turns the address back into a path QImageReader can open, so "qrc:/x" goes back to
        // ":/x".
        const QString path = url->isLocalFile() ? url->toLocalFile() : u':' + url->path();
        // Only the header is read. An unreadable file caches a non-positive width, so it is not
        // read again and always gives 0.
        cached = widthCache().insert(*url, QImageReader(path).size().width());
    }
    const int full = *cached;
    if (full <= 0) return 0;
    if (shownWidth >= full) return full;
    const int needed = int(std::ceil(shownWidth));
    int width = full;
    // Full 2000 shown at 300: 1000 and then 500 still cover 300, while 250 would not, so the
    // answer is 500.
    while (width / 2 >= needed)
        width /= 2;
    return width;
}

QString ImageAssets::portraitName(const QString& speaker) const
{
    return AvatarTile::portraitName(speaker).value_or(QString());
}

QPointF ImageAssets::focus(const QString& name)
{
    // The first place with a photograph whose cover or wide asset has this name decides.
    for (const Place place : Places::all()) {
        const auto photograph = Places::photograph(place);
        if (!photograph) continue;
        if (name == Places::coverAsset(place)) return photograph->coverFocus;
        if (name == Places::wideAsset(place)) return photograph->wideFocus;
    }
    return QPointF(0.5, 0.5);
}

QUrl ImageAssets::photoSource(const QString& name, double width, double height, double aspect,
                              const QVariantList& radii, double saturation, double scale) const
{
    // The frame in device pixels: 100 × 60 points at scale 2 is 200 × 120.
    const QSize size(int(std::lround(width * scale)), int(std::lround(height * scale)));
    if (size.isEmpty() || !(aspect > 0) || !contains(name)) return {};
    // The engine that asks gets the provider that draws these addresses.
    if (QQmlEngine* engine = qmlEngine(this);
        engine && !engine->imageProvider(QLatin1String(PlacePhotoProvider::providerName)))
        engine->addImageProvider(QLatin1String(PlacePhotoProvider::providerName), new PlacePhotoProvider);
    PlacePhotoProvider::Request request{name, size, aspect, focus(name), {}, saturation};
    // At most four radii are taken, each scaled to pixels. With fewer, the rest keep their initial
    // value, and entries past the fourth are ignored.
    for (qsizetype i = 0; i < 4 && i < radii.size(); ++i) request.radii[size_t(i)] = radii[i].toDouble() * scale;
    return PlacePhotoProvider::source(request);
}
