/*
 * Finds a speaker's portrait picture by name and remembers every answer, so the image check runs
 * at most once per name.
 */
#include "AvatarTile.h"

#include "ImageAssets.h"

#include <QHash>

namespace AvatarTile {

std::optional<QString> portraitName(const QString& name)
{
    return portraitName(name, &ImageAssets::contains);
}

std::optional<QString> portraitName(const QString& name, const std::function<bool(const QString&)>& hasImage)
{
    // Used from views only, on the main thread.
    static QHash<QString, std::optional<QString>> cache;
    const auto cached = cache.constFind(name);
    if (cached != cache.constEnd()) return *cached;
    const QString asset = QStringLiteral("portrait-") + name;
    const std::optional<QString> found = hasImage(asset) ? std::optional<QString>(asset) : std::nullopt;
    // Keyed by name alone, so a later call with a different hasImage gets the first answer.
    cache.insert(name, found);
    return found;
}

}
