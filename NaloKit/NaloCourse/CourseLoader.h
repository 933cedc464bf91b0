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
// number order into one Course. A load gives the whole course or an error, never part.
namespace CourseLoader {

// The bundle or folder has no "course.json". Shown as "missing".
enum class LoadError { missing };

inline constexpr auto loadErrorNames = makeEnumNames<LoadError>("a load error", {{LoadError::missing, u"missing"}});

QString rawValue(LoadError error);

// A file that could not be read.
struct FileError {
    QString path;
    QString reason;
    friend bool operator==(const FileError&, const FileError&) = default;
};

// No "course.json", a file that could not be read, or the decoder's error (malformed
// JSON, a missing required key, a wrong type, an unknown enumeration string).
using Error = std::variant<LoadError, FileError, JsonError>;

// The error as the start-up message shows it.
QString message(const Error& error);

// The course of the bundle: unit files from its "units" folder, or from its root when
// that folder holds no JSON file.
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
// them; the first file that cannot be read or decoded ends the load.
std::expected<Course, Error> decode(const QString& courseFile, const QStringList& unitFiles);

// Adds the unit files to the course in order of unit number (ties keep their order):
// their phrases after the pool, their units after the course's own, their allowed
// kanji after the list; a romaji exception the course already has keeps its value.
// The result has a fresh lexicon cache.
Course merge(const Course& course, QList<UnitFile> unitFiles);

}
