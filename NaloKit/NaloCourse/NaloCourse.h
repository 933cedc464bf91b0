#pragma once
#include "CourseBundle.h"

#include <QString>
#include <QStringList>

#include <optional>

// Where the course bundle is. The build copies it beside the program; an install puts
// it in the data folder as "amvi/NaloKit_NaloCourse.bundle".
namespace NaloCourse {

// "NaloKit_NaloCourse.bundle".
QString bundleFolderName();

// The course bundle, looked up once per process on first use and kept. When none is
// found the program stops with "unable to find bundle named NaloKit_NaloCourse".
const CourseBundle& bundle();

// The folders that may be the bundle, in lookup order: beside the program (when a
// QCoreApplication exists), then "amvi/NaloKit_NaloCourse.bundle" in each XDG data
// folder that has it (XDG_DATA_HOME first, then XDG_DATA_DIRS).
QStringList bundleLocations();

// The first of `locations` that is an existing folder.
std::optional<CourseBundle> findBundle(const QStringList& locations);

}
