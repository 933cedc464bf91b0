/*
 * Finds the course bundle folder. bundleLocations lists the candidates, findBundle takes the first
 * one that exists as a folder, and bundle keeps that result for the rest of the process.
 */
#include "NaloCourse.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace NaloCourse {

QString bundleFolderName()
{
    return QStringLiteral("NaloKit_NaloCourse.bundle");
}

const CourseBundle& bundle()
{
    // The static is initialised once, on first call, under C++'s thread-safe local static rule. A
    // bundle folder that appears later is not seen.
    static const CourseBundle found = [] {
        auto bundle = findBundle(bundleLocations());
        if (!bundle) qFatal("unable to find bundle named NaloKit_NaloCourse");
        return *bundle;
    }();
    return found;
}

QStringList bundleLocations()
{
    QStringList locations;
    // Without an application object there is no program folder to ask for.
    if (QCoreApplication::instance())
        locations.append(QCoreApplication::applicationDirPath() + u'/' + bundleFolderName());
    locations.append(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                               QStringLiteral("amvi/") + bundleFolderName(),
                                               QStandardPaths::LocateDirectory));
    return locations;
}

std::optional<CourseBundle> findBundle(const QStringList& locations)
{
    // A location that exists but is a plain file is skipped.
    for (const QString& location : locations)
        if (QFileInfo(location).isDir()) return CourseBundle{location};
    return std::nullopt;
}

}
