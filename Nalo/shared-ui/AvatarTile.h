#pragma once
#include <QString>

#include <functional>
#include <optional>

// What the avatar tile view needs from code: a speaker's portrait among the pictures.
namespace AvatarTile {

// "portrait-" + `name` when the pictures hold one of that name, else absent. Each name
// is looked up once per process; later calls answer from the cache, an absence too.
// `hasImage` tells whether a picture exists (the image assets unless given).
std::optional<QString> portraitName(const QString& name);
std::optional<QString> portraitName(const QString& name, const std::function<bool(const QString&)>& hasImage);

}
