#include "CourseTestSupport.h"

#include "CourseBundle.h"
#include "CourseLoader.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

// A writable copy of a fixture folder.
class CourseFolder {
public:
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
        return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
    }
    void write(const QString& relative, const QByteArray& data) const { writeFile(path(relative), data); }
    void write(const QString& relative, const QJsonValue& value) const { write(relative, Json::write(value)); }
    QJsonValue read(const QString& relative) const { return readJson(path(relative)); }

private:
    QTemporaryDir m_dir;
};

TEST(CourseLoading, MergesUnitFilesByNumber)
{
    const auto course = loadFixtureCourse();
    ASSERT_TRUE(course.has_value()) << CourseLoader::message(course.error()).toStdString();
    // unit-10.json is decoded before unit-2.json, but unit 2 comes first; Unit-3.json and
    // unit-4.JSON (both unreadable as JSON) are not unit files.
    EXPECT_EQ(ids(course->units()), (QStringList{"unit-cafe", "unit-bill"}));
    EXPECT_EQ(ids(course->phrases()),
              (QStringList{"p-water", "p-thanks", "p-excuse", "p-station", "p-excuse", "p-bill"}));
    EXPECT_EQ(course->romajiExceptions, (QMap<QString, QString>{{q("どうぞ"), "DOZO"}, {q("はい"), "HAI"}}));
    EXPECT_EQ(course->kanjiAllowList, (QStringList{q("々"), q("駅")}));
    EXPECT_EQ(course->version, 3);
    EXPECT_EQ(course->cast.size(), 3);
    EXPECT_FALSE(course->lexiconCache()->built.has_value());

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

    // A plain folder never looks at its root.
    const auto folder = CourseLoader::load(fixture("root-course"));
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->units().isEmpty());
    EXPECT_TRUE(folder->phrases().isEmpty());

    // Without a "units" folder at all, the same.
    CourseFolder plain("root-course");
    QDir(plain.path("units")).removeRecursively();
    EXPECT_EQ(CourseLoader::load(CourseBundle{plain.path()}), *bundle);
    EXPECT_EQ(CourseLoader::load(plain.path()), *folder);
}

TEST(CourseLoading, NoUnitFilesGivesTheCourseAlone)
{
    CourseFolder folder("course");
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
    for (const auto& result :
         {CourseLoader::load(folder.path()), CourseLoader::load(CourseBundle{folder.path()}),
          CourseLoader::load(folder.path("nowhere")), CourseLoader::load(CourseBundle{folder.path("nowhere")})}) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), CourseLoader::Error(CourseLoader::LoadError::missing));
    }
    EXPECT_EQ(CourseLoader::message(CourseLoader::LoadError::missing), "missing");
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
    folder.write(q(c.file), withValueAt(folder.read(q(c.file)), c.path, c.value));
    const auto course = CourseLoader::load(folder.path());
    EXPECT_EQ(course.has_value(), c.loads) << (course ? "" : CourseLoader::message(course.error()).toStdString());
    if (!course) {
        EXPECT_TRUE(std::holds_alternative<JsonError>(course.error()));
        // The message says which file is at fault.
        const QString message = CourseLoader::message(course.error());
        EXPECT_TRUE(message.startsWith(QFileInfo(q(c.file)).fileName() + QStringLiteral(": ")))
            << message.toStdString();
    }
}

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
        for (int n = 20; n < 28; ++n) {
            QJsonValue file = folder.read("units/unit-2.json");
            file = withValueAt(file, "unit/number", QJsonValue(n));
            file = withValueAt(file, "unit/id", QJsonValue(QStringLiteral("extra-%1").arg(n)));
            folder.write(QStringLiteral("units/unit-%1.json").arg(n), file);
        }
        folder.write(q(c.file), c.content);
        const auto course = CourseLoader::load(folder.path());
        ASSERT_FALSE(course.has_value());
        EXPECT_TRUE(std::holds_alternative<JsonError>(course.error()))
            << CourseLoader::message(course.error()).toStdString();
    }
}

TEST(CourseLoading, NeverCrashesOnATruncatedFile)
{
    const QByteArray whole = readBytes(fixture("course/units/unit-2.json"));
    CourseFolder folder("course");
    for (qsizetype length = 0; length < whole.size(); length += 31) {
        folder.write("units/unit-2.json", whole.left(length));
        EXPECT_FALSE(CourseLoader::load(folder.path()).has_value()) << length;
    }
}

TEST(CourseLoading, TheFirstUnreadableFileEndsTheLoad)
{
    const QString units = fixture("course/units/");
    const QString gone = units + "unit-3.json";
    const auto course =
        CourseLoader::decode(fixture("course/course.json"), {units + "unit-2.json", gone, units + "Unit-3.json"});
    ASSERT_FALSE(course.has_value());
    ASSERT_TRUE(std::holds_alternative<CourseLoader::FileError>(course.error()));
    EXPECT_EQ(std::get<CourseLoader::FileError>(course.error()).path, gone);
    EXPECT_TRUE(CourseLoader::message(course.error()).startsWith(gone));

    const auto noCourse = CourseLoader::decode(fixture("course/nothing.json"), {});
    ASSERT_FALSE(noCourse.has_value());
    EXPECT_TRUE(std::holds_alternative<CourseLoader::FileError>(noCourse.error()));

    // A folder named like the course file exists, but cannot be read as one.
    CourseFolder folder("root-course");
    QFile::remove(folder.path("course.json"));
    QDir().mkpath(folder.path("course.json"));
    const auto directory = CourseLoader::load(folder.path());
    ASSERT_FALSE(directory.has_value());
    EXPECT_TRUE(std::holds_alternative<CourseLoader::FileError>(directory.error()));
}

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CourseLoader::unitFileURLs(c.in), c.out);
    }
}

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
    course.lexicon();
    const Course merged = CourseLoader::merge(course, {unitFile("b", 3, {{"a", "b"}, {"c", "b"}}, {"x"}),
                                                       unitFile("a", 3, {{"c", "a"}}, {"y"}),
                                                       unitFile("one", 1, {{"d", "one"}}), unitFile("neg", -1)});
    EXPECT_EQ(ids(merged.units()), (QStringList{"u1", "neg", "one", "b", "a"}));
    EXPECT_EQ(ids(merged.phrases()), (QStringList{"p1", "p-neg", "p-one", "p-b", "p-a"}));
    EXPECT_EQ(merged.romajiExceptions, (QMap<QString, QString>{{"a", "course"}, {"c", "b"}, {"d", "one"}}));
    EXPECT_EQ(merged.kanjiAllowList, (QStringList{"x", "x", "y"}));
    EXPECT_NE(merged.lexiconCache(), course.lexiconCache());
    EXPECT_FALSE(merged.lexiconCache()->built.has_value());
    EXPECT_EQ(CourseLoader::merge(course, {}), course);
}

TEST(CourseMerge, EqualNumbersKeepFileNameOrder)
{
    CourseFolder folder("course");
    QJsonValue file = folder.read("units/unit-10.json");
    folder.write("units/unit-b.json",
                 withValueAt(withValueAt(file, "unit/number", QJsonValue(3)), "unit/id", QJsonValue("b")));
    folder.write("units/unit-a.json",
                 withValueAt(withValueAt(file, "unit/number", QJsonValue(3)), "unit/id", QJsonValue("a")));
    const auto course = CourseLoader::load(folder.path());
    ASSERT_TRUE(course.has_value());
    EXPECT_EQ(ids(course->units()), (QStringList{"unit-cafe", "a", "b", "unit-bill"}));
}

TEST(CourseBundleResources, ExactNamesOnly)
{
    CourseFolder folder("course");
    folder.write("units/unit-9.json.txt", QByteArray("x"));
    QDir().mkpath(folder.path("units/unit-8.json"));
    const CourseBundle bundle{folder.path()};
    EXPECT_EQ(bundle.resources("json", "units"),
              (QStringList{folder.path("units/Unit-3.json"), folder.path("units/unit-10.json"),
                           folder.path("units/unit-2.json")}));
    EXPECT_EQ(bundle.resource("course", "json"), folder.path("course.json"));
    EXPECT_EQ(bundle.resource("Course", "json"), std::nullopt);
    EXPECT_EQ(bundle.resource("course", "JSON"), std::nullopt);
    EXPECT_EQ(bundle.resource("unit-2", "json", "units"), folder.path("units/unit-2.json"));
    EXPECT_TRUE(bundle.resources("json", "nowhere").isEmpty());
}

}
