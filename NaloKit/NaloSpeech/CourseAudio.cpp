/*
 * Finds an item's recording file: for a folder it builds the path itself and checks the file
 * exists; for a bundle it asks the bundle for the resource at its top level, then in "Audio".
 */
#include "CourseAudio.h"

#include <QFileInfo>

namespace {

QString extension()
{
    return QStringLiteral("m4a");
}

}

std::optional<QUrl> CourseAudio::url(const QString& id, AudioSpeed speed) const
{
    const QString name = speed == AudioSpeed::slow ? id + audioSpeedSlowSuffix() : id;
    if (const auto* directory = std::get_if<Directory>(&place)) {
        if (!directory->url.isLocalFile()) return std::nullopt;
        QString folder = directory->url.toLocalFile();
        // The slash is added only when missing, so folders ".../rec" and ".../rec/" both give
        // ".../rec/id.m4a".
        if (!folder.endsWith(u'/')) folder += u'/';
        const QString path = folder + name + u'.' + extension();
        if (!QFileInfo::exists(path)) return std::nullopt;
        return QUrl::fromLocalFile(path);
    }
    const CourseBundle bundle{std::get<Bundle>(place).path};
    if (!QFileInfo(bundle.path).isDir()) return std::nullopt;
    auto found = bundle.resource(name, extension());
    if (!found) found = bundle.resource(name, extension(), QStringLiteral("Audio"));
    if (!found) return std::nullopt;
    return QUrl::fromLocalFile(*found);
}
