#pragma once
#include "Course.h"
#include "CourseBundle.h"
#include "EnumNames.h"
#include "Json.h"
#include "UnitFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <variant>

// Reads the course: "course.json" and the unit files ("unit-*.json"), merged in unit
// number order into one Course. A load gives the whole course or an error, never part:
// a damaged bundle is refused with the file that makes it unusable named.
namespace CourseLoader {

// What makes a bundle unusable: no "course.json" (shown as "missing"); a course of no
// units at all; a "course.json" or unit file that is not a file (a folder, a link that
// leads nowhere); a unit or lesson id that two places share (a unit file copied, say).
enum class LoadError { missing, noUnits, notAFile, duplicateID };

inline constexpr auto loadErrorNames = makeEnumNames<LoadError>(
    "a load error", {{LoadError::missing, u"missing"},
                     {LoadError::noUnits, u"noUnits"},
                     {LoadError::notAFile, u"notAFile"},
                     {LoadError::duplicateID, u"duplicateID"}});

QString rawValue(LoadError error);

// A refused bundle: what is wrong, the file or folder it concerns, and for duplicate ids
// which id, where else it stands and how many more there are.
struct Refusal {
    LoadError kind = LoadError::missing;
    QString path;
    QString detail;
    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// A file that could not be read.
struct FileError {
    QString path;
    QString reason;
    friend bool operator==(const FileError&, const FileError&) = default;
};

// A refused bundle, a file that could not be read, or the decoder's error (malformed
// JSON, a missing required key, a wrong type, an unknown enumeration string).
using Error = std::variant<Refusal, FileError, JsonError>;

// The error as the start-up message shows it.
QString message(const Error& error);

// The course of the bundle: unit files from its "units" folder, or from its root when
// that folder holds nothing named "*.json".
std::expected<Course, Error> load(const CourseBundle& bundle);
// The course of a plain folder: unit files from its "units" folder only.
std::expected<Course, Error> load(const QString& directory);

// The unit files among `files` (name begins with "unit-", extension exactly "json"),
// sorted by file name.
QStringList unitFileURLs(const QStringList& files);
// Stable sort by file name (last path component), in Unicode scalar order, so
// "unit-10.json" comes before "unit-2.json".
void sortByFileName(QStringList& files);

// Reads and decodes "course.json" and the unit files in the given order, then merges
// them; the first file that is not a file or cannot be read or decoded ends the load,
// and so does a unit or lesson id that two places share, or a merged course without
// units.
std::expected<Course, Error> decode(const QString& courseFile, const QStringList& unitFiles);

// Adds the unit files to the course in order of unit number (ties keep their order):
// their phrases after the pool, their units after the course's own, their allowed
// kanji after the list; a romaji exception the course already has keeps its value.
// The result has a fresh lexicon cache.
Course merge(const Course& course, QList<UnitFile> unitFiles);

}
