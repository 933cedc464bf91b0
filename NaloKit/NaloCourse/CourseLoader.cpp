#include "CourseLoader.h"

#include "Unicode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace CourseLoader {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

std::expected<QByteArray, Error> readFile(const QString& path)
{
    // A folder, or a link that leads nowhere, where a course file should be.
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !info.isFile())
        return std::unexpected(Refusal{LoadError::notAFile, path, {}});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::unexpected(FileError{path, file.errorString()});
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::unexpected(FileError{path, file.errorString()});
    return data;
}

template <class T>
std::expected<T, Error> readRecord(const QString& path)
{
    const auto data = readFile(path);
    if (!data) return std::unexpected(data.error());
    // The decoder's message says what is wrong, not where: the file goes in front.
    const auto inFile = [&](const JsonError& e) {
        return std::unexpected(Error(JsonError{QFileInfo(path).fileName() + QStringLiteral(": ") + e.message}));
    };
    const auto json = Json::parse(*data);
    if (!json) return inFile(json.error());
    auto record = T::fromJson(*json);
    if (!record) return inFile(record.error());
    return std::move(*record);
}

// The ids a learner's progress and the screens find units and lessons by.
QStringList unitAndLessonIDs(const Unit& unit)
{
    QStringList ids{unit.id};
    for (const Lesson& lesson : unit.lessons)
        ids.append(lesson.id);
    return ids;
}

// Unit and lesson ids may stand only once in the whole course: a unit file copied under a
// second name would otherwise bring every lesson twice. (Phrases may repeat: the first
// of an id is the one looked up.) Names the file where an id stands a second time, and
// the file of its first place.
std::optional<Refusal> duplicateIDs(const QString& courseFile, const Course& course, const QStringList& unitFiles,
                                    const QList<UnitFile>& decoded)
{
    QHash<QString, QString> firstFile;
    QSet<QString> repeated;
    std::optional<Refusal> first;
    const auto visit = [&](const QString& file, const QStringList& ids) {
        for (const QString& id : ids) {
            const auto found = firstFile.constFind(id);
            if (found == firstFile.cend()) {
                firstFile.insert(id, file);
                continue;
            }
            repeated.insert(id);
            if (!first)
                first = Refusal{LoadError::duplicateID, file,
                                QStringLiteral("“%1” (also in %2)").arg(id, QFileInfo(*found).fileName())};
        }
    };
    for (const Unit& unit : course.units())
        visit(courseFile, unitAndLessonIDs(unit));
    for (qsizetype i = 0; i < decoded.size(); ++i)
        visit(unitFiles[i], unitAndLessonIDs(decoded[i].unit));
    if (first && repeated.size() > 1)
        first->detail += QStringLiteral(", and %1 more").arg(repeated.size() - 1);
    return first;
}

}

QString rawValue(LoadError error)
{
    return loadErrorNames.name(error);
}

QString message(const Error& error)
{
    return std::visit(Overloaded{
                          [](const Refusal& e) -> QString {
                              QString text = e.path + QStringLiteral(": ") + rawValue(e.kind);
                              if (!e.detail.isEmpty()) text += u' ' + e.detail;
                              return text;
                          },
                          [](const FileError& e) -> QString { return e.path + QStringLiteral(": ") + e.reason; },
                          [](const JsonError& e) -> QString { return e.message; },
                      },
                      error);
}

std::expected<Course, Error> load(const CourseBundle& bundle)
{
    const auto courseFile = bundle.resource(QStringLiteral("course"), QStringLiteral("json"));
    if (!courseFile)
        return std::unexpected(Refusal{LoadError::missing, bundle.path + QStringLiteral("/course.json"), {}});
    QStringList candidates = bundle.resources(QStringLiteral("json"), QStringLiteral("units"));
    if (candidates.isEmpty()) candidates = bundle.resources(QStringLiteral("json"));
    return decode(*courseFile, unitFileURLs(candidates));
}

std::expected<Course, Error> load(const QString& directory)
{
    const QDir dir(directory);
    const QString courseFile = dir.filePath(QStringLiteral("course.json"));
    if (!QFileInfo::exists(courseFile)) return std::unexpected(Refusal{LoadError::missing, courseFile, {}});
    // A missing "units" folder lists as empty: no unit files, and no look at the root.
    return decode(courseFile,
                  unitFileURLs(CourseBundle{directory}.resources(QStringLiteral("json"), QStringLiteral("units"))));
}

QStringList unitFileURLs(const QStringList& files)
{
    QStringList selected;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (info.fileName().startsWith(QStringLiteral("unit-"), Qt::CaseSensitive)
            && info.suffix().compare(QStringLiteral("json"), Qt::CaseSensitive) == 0)
            selected.append(file);
    }
    sortByFileName(selected);
    return selected;
}

void sortByFileName(QStringList& files)
{
    // UTF-16 order differs from scalar order past the BMP, so the names are compared
    // as scalars.
    QList<std::pair<Unicode::Scalars, QString>> keyed;
    keyed.reserve(files.size());
    for (const QString& file : files)
        keyed.append({Unicode::scalars(QFileInfo(file).fileName()), file});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        files[i] = std::move(keyed[i].second);
}

std::expected<Course, Error> decode(const QString& courseFile, const QStringList& unitFiles)
{
    auto course = readRecord<Course>(courseFile);
    if (!course) return std::unexpected(course.error());
    QList<UnitFile> decoded;
    decoded.reserve(unitFiles.size());
    for (const QString& file : unitFiles) {
        auto unitFile = readRecord<UnitFile>(file);
        if (!unitFile) return std::unexpected(unitFile.error());
        decoded.append(std::move(*unitFile));
    }
    if (auto refusal = duplicateIDs(courseFile, *course, unitFiles, decoded)) return std::unexpected(*refusal);
    Course merged = decoded.isEmpty() ? std::move(*course) : merge(*course, std::move(decoded));
    // A course of no units can't teach anything: the unit files are gone, most likely.
    if (merged.units().isEmpty())
        return std::unexpected(
            Refusal{LoadError::noUnits, QFileInfo(courseFile).absolutePath() + QStringLiteral("/units"),
                    QStringLiteral("(no unit file, and course.json lists no unit)")});
    return merged;
}

Course merge(const Course& course, QList<UnitFile> unitFiles)
{
    std::stable_sort(unitFiles.begin(), unitFiles.end(),
                     [](const UnitFile& a, const UnitFile& b) { return a.unit.number < b.unit.number; });
    QList<Phrase> phrases = course.phrases();
    QList<Unit> units = course.units();
    QMap<QString, QString> romajiExceptions = course.romajiExceptions;
    QStringList kanjiAllowList = course.kanjiAllowList;
    for (const UnitFile& file : std::as_const(unitFiles)) {
        phrases.append(file.phrases);
        for (auto it = file.romajiExceptions.begin(); it != file.romajiExceptions.end(); ++it)
            if (!romajiExceptions.contains(it.key())) romajiExceptions.insert(it.key(), it.value());
        kanjiAllowList.append(file.kanjiAllowList);
        units.append(file.unit);
    }
    // A new value, so a fresh cache: the lexicon is built from the merged content.
    return Course(course.version, course.cast, std::move(phrases), course.onboarding(), std::move(units),
                  std::move(romajiExceptions), std::move(kanjiAllowList));
}

}
