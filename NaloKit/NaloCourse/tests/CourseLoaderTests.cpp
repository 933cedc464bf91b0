/*
 * Tests CourseLoader, which reads a plain folder or a CourseBundle: course.json plus unit files
 * chosen by exact name, decoded one by one and merged into the course by unit number. Each test
 * works on a CourseFolder copy of a fixture, so damaging it leaves the fixtures as they are.
 * Failures are checked as one of three kinds. A JsonError names the file that didn't decode, a
 * FileError is a file that can't be read, and a Refusal carries a LoadError, a path and a detail,
 * with a message that begins with the path. Folder and bundle loads must give the same result,
 * except that only a bundle searches its root for unit files.
 */
#include "CourseTestSupport.h"

#include "CourseBundle.h"
#include "CourseLoader.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

// A writable copy of a fixture folder.
class CourseFolder {
public:
    // Copies every file under the fixture, in subfolders too, to the same relative path inside a
    // new temporary folder.
    explicit CourseFolder(const char* source)
    {
        const QString from = fixture(source);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            writeFile(path(QDir(from).relativeFilePath(file)), readBytes(file));
        }
    }
    QString path(const QString& relative = {}) const
    {
        // An empty relative path gives the copy's own folder.
        return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
    }
    void write(const QString& relative, const QByteArray& data) const { writeFile(path(relative), data); }
    void write(const QString& relative, const QJsonValue& value) const { write(relative, Json::write(value)); }
    QJsonValue read(const QString& relative) const { return readJson(path(relative)); }

private:
    // Removed with the CourseFolder, so each test damages a fresh copy of its own.
    QTemporaryDir m_dir;
};

TEST(CourseLoading, MergesUnitFilesByNumber)
{
    const auto course = loadFixtureCourse();
    ASSERT_TRUE(course.has_value()) << CourseLoader::message(course.error()).toStdString();
    // unit-10.json is decoded before unit-2.json, but unit 2 comes first; Unit-3.json and
    // unit-4.JSON (both unreadable as JSON) are not unit files.
    EXPECT_EQ(ids(course->units()), (QStringList{"unit-cafe", "unit-bill"}));
    // Phrases keep every unit file's pool in unit order, and p-excuse, which stands in two files,
    // appears twice.
    EXPECT_EQ(ids(course->phrases()),
              (QStringList{"p-water", "p-thanks", "p-excuse", "p-station", "p-excuse", "p-bill"}));
    EXPECT_EQ(course->romajiExceptions, (QMap<QString, QString>{{q("どうぞ"), "DOZO"}, {q("はい"), "HAI"}}));
    EXPECT_EQ(course->kanjiAllowList, (QStringList{q("々"), q("駅")}));
    EXPECT_EQ(course->version, 3);
    EXPECT_EQ(course->cast.size(), 3);
    // Loading leaves the lexicon cache unbuilt; nothing here builds it.
    EXPECT_FALSE(course->lexiconCache()->built.has_value());

    // The same folder loaded as a CourseBundle gives an equal course.
    const auto fromBundle = CourseLoader::load(CourseBundle{fixture("course")});
    ASSERT_TRUE(fromBundle.has_value());
    EXPECT_EQ(*fromBundle, *course);
}

TEST(CourseLoading, UnitFilesAtTheBundleRoot)
{
    // "units" holds no JSON file, so the bundle's root is searched; notes.json is no unit file.
    const auto bundle = CourseLoader::load(CourseBundle{fixture("root-course")});
    ASSERT_TRUE(bundle.has_value()) << CourseLoader::message(bundle.error()).toStdString();
    EXPECT_EQ(ids(bundle->units()), QStringList{"unit-root"});
    EXPECT_EQ(ids(bundle->phrases()), QStringList{"p-root"});

    // A plain folder never looks at its root: it finds no unit at all.
    const CourseLoader::Error noUnits =
        CourseLoader::Refusal{CourseLoader::LoadError::noUnits, fixture("root-course") + QStringLiteral("/units"),
                              QStringLiteral("(no unit file, and course.json lists no unit)")};
    EXPECT_EQ(CourseLoader::load(fixture("root-course")), std::unexpected(noUnits));

    // Without a "units" folder at all, the same.
    CourseFolder plain("root-course");
    QDir(plain.path("units")).removeRecursively();
    // With the units folder gone, the bundle finds the same unit file at its root and loads the
    // same course as before.
    EXPECT_EQ(CourseLoader::load(CourseBundle{plain.path()}), *bundle);
    EXPECT_EQ(CourseLoader::message(CourseLoader::load(plain.path()).error()),
              plain.path("units") + QStringLiteral(": noUnits (no unit file, and course.json lists no unit)"));
}

TEST(CourseLoading, NoUnitFilesGivesTheCourseAloneWhenItHasUnits)
{
    CourseFolder folder("course");
    // course.json itself now lists unit 2's unit, and no unit file remains. Both loads must then
    // give exactly what decoding course.json alone gives.
    folder.write("course.json", withValueAt(folder.read("course.json"), "units",
                                            QJsonArray{folder.read("units/unit-2.json")["unit"]}));
    QDir(folder.path("units")).removeRecursively();
    const auto decoded = Course::fromJson(folder.read("course.json"));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(CourseLoader::load(folder.path()), *decoded);
    EXPECT_EQ(CourseLoader::load(CourseBundle{folder.path()}), *decoded);
}

TEST(CourseLoading, MissingCourseFile)
{
    CourseFolder folder("course");
    QFile::remove(folder.path("course.json"));
    // A folder without course.json and a folder that does not exist are refused alike: missing,
    // with the path of the course.json they lack and no detail.
    for (const QString& place : {folder.path(), folder.path("nowhere")}) {
        const CourseLoader::Error missing =
            CourseLoader::Refusal{CourseLoader::LoadError::missing, place + QStringLiteral("/course.json"), {}};
        EXPECT_EQ(CourseLoader::load(place), std::unexpected(missing));
        EXPECT_EQ(CourseLoader::load(CourseBundle{place}), std::unexpected(missing));
    }
    // The message names the file.
    EXPECT_EQ(CourseLoader::message(CourseLoader::load(folder.path()).error()),
              folder.path("course.json") + QStringLiteral(": missing"));
}

// One change to one file of the fixture course, and whether the whole load still succeeds.
struct FileCase {
    const char* name;
    const char* file;
    const char* path;
    std::optional<QJsonValue> value;  // none: the key is removed
    bool loads;
};

class CourseFileChange : public ::testing::TestWithParam<FileCase> {};

TEST_P(CourseFileChange, FailsTheWholeLoad)
{
    const FileCase& c = GetParam();
    CourseFolder folder("course");
    // The file is read, one value in it is replaced or removed, and it is written back before the
    // whole folder is loaded.
    folder.write(q(c.file), withValueAt(folder.read(q(c.file)), c.path, c.value));
    const auto course = CourseLoader::load(folder.path());
    EXPECT_EQ(course.has_value(), c.loads) << (course ? "" : CourseLoader::message(course.error()).toStdString());
    // Every failure in these cases is a decode failure. Its message begins with the bare file name
    // and a colon, not the folder path.
    if (!course) {
        EXPECT_TRUE(std::holds_alternative<JsonError>(course.error()));
        // The message says which file is at fault.
        const QString message = CourseLoader::message(course.error());
        EXPECT_TRUE(message.startsWith(QFileInfo(q(c.file)).fileName() + QStringLiteral(": ")))
            << message.toStdString();
    }
}

// A null register, a null kanjiAllowList, missing romajiExceptions and an extra key are accepted.
// A capitalised register, a missing reply translation, a missing or string unit number, null
// phrases, a missing unit, a non-string romaji exception, an unknown voice, a missing onboarding
// or a string among the units fail.
INSTANTIATE_TEST_SUITE_P(
    Keys, CourseFileChange,
    ::testing::Values(
        FileCase{"UnitRegisterCapitalised", "units/unit-2.json", "unit/lessons/1/register", QJsonValue("Casual"),
                 false},
        FileCase{"UnitRegisterNull", "units/unit-2.json", "unit/lessons/1/register", QJsonValue(QJsonValue::Null),
                 true},
        FileCase{"ReplyWithoutTranslation", "units/unit-2.json",
                 "unit/lessons/0/yourTurn/0/branches/0/reply/translation", std::nullopt, false},
        FileCase{"UnitNumberMissing", "units/unit-10.json", "unit/number", std::nullopt, false},
        FileCase{"UnitNumberAString", "units/unit-10.json", "unit/number", QJsonValue("10"), false},
        FileCase{"UnitPhrasesNull", "units/unit-10.json", "phrases", QJsonValue(QJsonValue::Null), false},
        FileCase{"UnitMissing", "units/unit-10.json", "unit", std::nullopt, false},
        FileCase{"UnitKanjiAllowListNull", "units/unit-2.json", "kanjiAllowList", QJsonValue(QJsonValue::Null), true},
        FileCase{"UnitRomajiExceptionsMissing", "units/unit-2.json", "romajiExceptions", std::nullopt, true},
        FileCase{"UnitRomajiExceptionNotAString", "units/unit-2.json", "romajiExceptions",
                 QJsonObject{{"a", QJsonArray{}}}, false},
        FileCase{"UnitExtraKey", "units/unit-2.json", "extra", QJsonValue(true), true},
        FileCase{"CourseVoiceUnknown", "course.json", "cast/0/voice", QJsonValue("f3"), false},
        FileCase{"CourseOnboardingMissing", "course.json", "onboarding", std::nullopt, false},
        FileCase{"CourseUnitsHoldAString", "course.json", "units", QJsonArray{"unit-1"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CourseLoading, BadFileContentFailsWithoutACourse)
{
    struct Case {
        const char* name;
        const char* file;
        QByteArray content;
    };
    const Case cases[] = {
        {"MalformedUnitFile", "units/unit-2.json", "{\"phrases\": [}"},
        {"EmptyUnitFile", "units/unit-10.json", ""},
        {"UnitFileAnArray", "units/unit-10.json", "[]"},
        {"UnitFileAString", "units/unit-10.json", "\"unit\""},
        {"MalformedCourse", "course.json", "{\"version\": 1,"},
        {"CourseNotUTF8", "course.json", "{\"version\": \"\xff\xfe\"}"},
        {"CourseNull", "course.json", "null"},
        {"DeeplyNested", "course.json", QByteArray(5000, '[') + QByteArray(5000, ']')},
        {"MalformedAmongTen", "units/unit-7.json", "{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseFolder folder("course");
        // Eight more unit files, numbered 20 to 27 and each with its own unit id, make ten unit
        // files in all. One bad file among many must still fail the load, as MalformedAmongTen
        // checks.
        for (int n = 20; n < 28; ++n) {
            QJsonValue file = folder.read("units/unit-2.json");
            file = withValueAt(file, "unit/number", QJsonValue(n));
            file = withValueAt(file, "unit/id", QJsonValue(QStringLiteral("extra-%1").arg(n)));
            folder.write(QStringLiteral("units/unit-%1.json").arg(n), file);
        }
        // The case's bytes replace one file last, after the extra unit files are in place.
        folder.write(q(c.file), c.content);
        const auto course = CourseLoader::load(folder.path());
        ASSERT_FALSE(course.has_value());
        // Malformed, empty, non-object, non-UTF-8, null and deeply nested content all fail as a
        // JsonError, never as a file error or a refusal.
        EXPECT_TRUE(std::holds_alternative<JsonError>(course.error()))
            << CourseLoader::message(course.error()).toStdString();
    }
}

TEST(CourseLoading, NeverCrashesOnATruncatedFile)
{
    const QByteArray whole = readBytes(fixture("course/units/unit-2.json"));
    CourseFolder folder("course");
    // Writes prefixes of unit-2.json in 31-byte steps, from 0 bytes up to just short of the whole.
    // Each prefix must fail to load rather than crash or load in part.
    for (qsizetype length = 0; length < whole.size(); length += 31) {
        folder.write("units/unit-2.json", whole.left(length));
        EXPECT_FALSE(CourseLoader::load(folder.path()).has_value()) << length;
    }
}

TEST(CourseLoading, TheFirstUnreadableFileEndsTheLoad)
{
    const QString units = fixture("course/units/");
    const QString gone = units + "unit-3.json";
    // decode takes course.json and an explicit list of unit paths. The second path does not exist,
    // and the error is a FileError for that path, with its message beginning with it.
    const auto course =
        CourseLoader::decode(fixture("course/course.json"), {units + "unit-2.json", gone, units + "Unit-3.json"});
    ASSERT_FALSE(course.has_value());
    ASSERT_TRUE(std::holds_alternative<CourseLoader::FileError>(course.error()));
    EXPECT_EQ(std::get<CourseLoader::FileError>(course.error()).path, gone);
    EXPECT_TRUE(CourseLoader::message(course.error()).startsWith(gone));

    // A course.json that does not exist is a FileError too, even with no unit paths at all.
    const auto noCourse = CourseLoader::decode(fixture("course/nothing.json"), {});
    ASSERT_FALSE(noCourse.has_value());
    EXPECT_TRUE(std::holds_alternative<CourseLoader::FileError>(noCourse.error()));
}

// A damaged bundle is refused with the file that makes it unusable named, by the bundle
// and the folder loads alike; what the course can live with (a line by a speaker outside
// the cast, a lesson saying a phrase the pool lacks, markup that doesn't parse) loads.
struct Damage {
    const char* name;
    void (*damage)(const CourseFolder& folder);
    std::optional<CourseLoader::LoadError> refused;  // none: the course loads
    const char* named = "";                          // the file the message begins with
    // The refusal's detail text, empty when the refusal carries none.
    const char* detail = "";
};

class DamagedBundle : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedBundle, IsRefusedNamingTheFile)
{
    const Damage& c = GetParam();
    CourseFolder folder("course");
    c.damage(folder);
    // The folder load and the bundle load are held to the same result for each damage.
    for (const auto& course : {CourseLoader::load(folder.path()), CourseLoader::load(CourseBundle{folder.path()})}) {
        if (!c.refused) {
            EXPECT_TRUE(course.has_value()) << CourseLoader::message(course.error()).toStdString();
            continue;
        }
        ASSERT_FALSE(course.has_value());
        // The whole error must match: the LoadError, the full path of the named file inside the
        // copy, and the detail.
        EXPECT_EQ(course.error(), CourseLoader::Error(CourseLoader::Refusal{*c.refused, folder.path(c.named),
                                                                            QString::fromUtf8(c.detail)}))
            << CourseLoader::message(course.error()).toStdString();
        EXPECT_TRUE(CourseLoader::message(course.error()).startsWith(folder.path(c.named) + u':'));
    }
}

const auto unitTwo = [](const CourseFolder& folder) { return folder.read("units/unit-2.json"); };

// A copied unit file repeats every id it holds. The detail names the first one with the other file
// and counts the rest, here as "and 2 more".
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBundle,
    ::testing::Values(
        Damage{"NoUnitsFolder", [](const CourseFolder& f) { QDir(f.path("units")).removeRecursively(); },
               CourseLoader::LoadError::noUnits, "units", "(no unit file, and course.json lists no unit)"},
        Damage{"UnitFileIsAFolder", [](const CourseFolder& f) { QDir().mkpath(f.path("units/unit-3.json")); },
               CourseLoader::LoadError::notAFile, "units/unit-3.json"},
        Damage{"UnitFileLinkLeadsNowhere",
               [](const CourseFolder& f) { QFile::link(f.path("units/gone.json"), f.path("units/unit-3.json")); },
               CourseLoader::LoadError::notAFile, "units/unit-3.json"},
        Damage{"CourseFileIsAFolder",
               [](const CourseFolder& f) {
                   // course.json is replaced by a folder of the same name, which is refused as
                   // notAFile rather than missing.
                   QFile::remove(f.path("course.json"));
                   QDir().mkpath(f.path("course.json"));
               },
               CourseLoader::LoadError::notAFile, "course.json"},
        Damage{"UnitFileCopied", [](const CourseFolder& f) { f.write("units/unit-2-copy.json", unitTwo(f)); },
               CourseLoader::LoadError::duplicateID, "units/unit-2.json",
               "“unit-cafe” (also in unit-2-copy.json), and 2 more"},
        Damage{"LessonIDTakenByAnotherUnit",
               [](const CourseFolder& f) {
                   // unit-10.json's first lesson takes the id cafe-2, which a lesson in
                   // unit-2.json already has. The refusal names unit-2.json and gives unit-10.json
                   // in the detail.
                   f.write("units/unit-10.json",
                           withValueAt(f.read("units/unit-10.json"), "unit/lessons/0/id", QJsonValue("cafe-2")));
               },
               CourseLoader::LoadError::duplicateID, "units/unit-2.json", "“cafe-2” (also in unit-10.json)"},
        Damage{"LineByASpeakerOutsideTheCast",
               [](const CourseFolder& f) {
                   // A line whose speaker is not in the cast still loads; such a line only gets no
                   // audio item.
                   f.write("units/unit-2.json",
                           withValueAt(unitTwo(f), "unit/lessons/0/listen/0/speaker", QJsonValue("nobody")));
               },
               std::nullopt},
        Damage{"SayItPhraseNotInThePool",
               [](const CourseFolder& f) {
                   f.write("units/unit-2.json",
                           withValueAt(unitTwo(f), "unit/lessons/0/sayIt", QJsonArray{"p-nowhere"}));
               },
               std::nullopt},
        Damage{"MarkupThatDoesNotParse",
               [](const CourseFolder& f) {
                   // Markup that does not parse is kept as text, so the course still loads.
                   f.write("units/unit-2.json",
                           withValueAt(unitTwo(f), "unit/lessons/0/listen/0/text", QJsonValue("{unclosed|")));
               },
               std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnitFileSelection, KeepsExactNamesSortedByFileName)
{
    struct Case {
        const char* name;
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {"NumbersSortAsText",
         {"/u/unit-2.json", "/u/unit-10.json", "/u/unit-1.json"},
         {"/u/unit-1.json", "/u/unit-10.json", "/u/unit-2.json"}},
        {"CaseMatters",
         {"/u/Unit-1.json", "/u/unit-1.JSON", "/u/UNIT-1.json", "/u/unit-1.Json", "/u/unit-1.json"},
         {"/u/unit-1.json"}},
        {"OtherNames",
         {"/u/course.json", "/u/notes.json", "/u/unit1.json", "/u/unit-1.txt", "/u/unit-1", "/u/my-unit-1.json"},
         {}},
        {"LastExtensionCounts",
         {"/u/unit-1.json.bak", "/u/unit-1.bak.json", "/u/unit-.json"},
         {"/u/unit-.json", "/u/unit-1.bak.json"}},
        {"FolderNamesPlayNoPart",
         {"/b/unit-2.json", "/unit-x/notes.json", "/a/unit-3.json", "/c/unit-2.json"},
         {"/b/unit-2.json", "/c/unit-2.json", "/a/unit-3.json"}},
        {"ScalarOrderPastTheBMP",
         {q("/u/unit-\U00020B9F.json"), q("/u/unit-\uFF21.json"), q("/u/unit-a.json")},
         {q("/u/unit-a.json"), q("/u/unit-\uFF21.json"), q("/u/unit-\U00020B9F.json")}},
    };
    // unitFileURLs keeps only names of the form unit-*.json, case-sensitive and judged by the last
    // extension, and orders them by file name alone, as text. So unit-10 sorts before unit-2.
    // Compared as UTF-16 code units, the surrogate pair of U+20B9F would sort before U+FF21; the
    // expected order follows code points instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CourseLoader::unitFileURLs(c.in), c.out);
    }
}

// A unit file with one phrase p-<id>, a unit of the given id and number, and its own romaji
// exceptions and kanji.
UnitFile unitFile(const char* id, qint64 number, QMap<QString, QString> exceptions = {}, QStringList kanji = {})
{
    return UnitFile{{Phrase{QStringLiteral("p-") + id, "", "", std::nullopt, {}}},
                    Unit{id, number, "", "", std::nullopt, {}},
                    std::move(exceptions),
                    std::move(kanji)};
}

TEST(CourseMerge, OrdersByNumberKeepingTiesAndFirstExceptions)
{
    Course course = smallCourse();
    course.romajiExceptions = {{"a", "course"}};
    course.kanjiAllowList = {"x"};
    // The source course's lexicon is built first, so the check below shows the merged course gets
    // a cache of its own that is not yet built.
    course.lexicon();
    const Course merged = CourseLoader::merge(course, {unitFile("b", 3, {{"a", "b"}, {"c", "b"}}, {"x"}),
                                                       unitFile("a", 3, {{"c", "a"}}, {"y"}),
                                                       unitFile("one", 1, {{"d", "one"}}), unitFile("neg", -1)});
    // The course's own unit u1 comes first, then the files' units by number: -1, 1, then b before
    // a. That keeps the given order for the tie at 3, and the phrases follow the same order.
    EXPECT_EQ(ids(merged.units()), (QStringList{"u1", "neg", "one", "b", "a"}));
    EXPECT_EQ(ids(merged.phrases()), (QStringList{"p1", "p-neg", "p-one", "p-b", "p-a"}));
    // For a romaji key already present the first value wins: the course keeps a, and b's c beats
    // a's c, which comes later in unit order.
    EXPECT_EQ(merged.romajiExceptions, (QMap<QString, QString>{{"a", "course"}, {"c", "b"}, {"d", "one"}}));
    // Kanji allow lists are joined in unit order without dropping duplicates: the course's x, b's
    // x, then a's y.
    EXPECT_EQ(merged.kanjiAllowList, (QStringList{"x", "x", "y"}));
    EXPECT_NE(merged.lexiconCache(), course.lexiconCache());
    EXPECT_FALSE(merged.lexiconCache()->built.has_value());
    // Merging no unit files gives back an equal course.
    EXPECT_EQ(CourseLoader::merge(course, {}), course);
}

TEST(CourseMerge, EqualNumbersKeepFileNameOrder)
{
    CourseFolder folder("course");
    QJsonValue file = folder.read("units/unit-10.json");
    const auto numberThree = [&](const char* id) {
        // Each copy of unit 10 gets number 3, its own unit id and its own lesson id, so the load
        // refuses no duplicate ids.
        return withValueAt(withValueAt(withValueAt(file, "unit/number", QJsonValue(3)), "unit/id", QJsonValue(id)),
                           "unit/lessons/0/id", QJsonValue(QStringLiteral("lesson-") + QLatin1String(id)));
    };
    folder.write("units/unit-b.json", numberThree("b"));
    folder.write("units/unit-a.json", numberThree("a"));
    const auto course = CourseLoader::load(folder.path());
    ASSERT_TRUE(course.has_value());
    // The two units of number 3 sort by file name, a before b, even though b was written first.
    // They fall between the fixture's two units.
    EXPECT_EQ(ids(course->units()), (QStringList{"unit-cafe", "a", "b", "unit-bill"}));
}

TEST(CourseBundleResources, ExactNamesOnly)
{
    CourseFolder folder("course");
    // unit-9.json.txt ends in .txt, not .json, so it is not listed.
    folder.write("units/unit-9.json.txt", QByteArray("x"));
    QDir().mkpath(folder.path("units/unit-8.json"));
    const CourseBundle bundle{folder.path()};
    // A folder bearing such a name is listed too, for the loader to refuse.
    EXPECT_EQ(bundle.resources("json", "units"),
              (QStringList{folder.path("units/Unit-3.json"), folder.path("units/unit-10.json"),
                           folder.path("units/unit-2.json"), folder.path("units/unit-8.json")}));
    EXPECT_EQ(bundle.resource("course", "json"), folder.path("course.json"));
    // The name and the extension must both match case for case.
    EXPECT_EQ(bundle.resource("Course", "json"), std::nullopt);
    EXPECT_EQ(bundle.resource("course", "JSON"), std::nullopt);
    EXPECT_EQ(bundle.resource("unit-2", "json", "units"), folder.path("units/unit-2.json"));
    // A subfolder that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(bundle.resources("json", "nowhere").isEmpty());
}

}
