/*
 * Checks the jōyō kanji list reader and how the course bundle is located. loadList writes content
 * to a temporary bundle folder and reads it back through Joyo::load, so each table case tests the
 * parser on its own. Other tests load the shipped list, check the fixed set of variants, and find
 * the process-wide bundle through XDG data folders pointed at fixture paths.
 */
#include "CourseTestSupport.h"

#include "Joyo.h"
#include "NaloCourse.h"

namespace {

QSet<QString> loadList(const QByteArray& content)
{
    // The temporary folder is deleted when dir leaves scope, by which time load has already
    // returned the set.
    QTemporaryDir dir;
    writeFile(dir.filePath("joyo.txt"), content);
    return Joyo::load(CourseBundle{dir.path()});
}

TEST(JoyoList, KeepsLinesOfExactlyOneCharacter)
{
    struct Case {
        const char* name;
        QByteArray content;
        QStringList characters;
    };
    // A line counts only if it is exactly one grapheme: a trailing space or carriage return makes
    // it longer, a base with a combining mark is one grapheme, as is a lone mark, and invalid
    // UTF-8 anywhere empties the whole result.
    const Case cases[] = {
        {"EmptyLineSkipped", "一\n右\n\n雨\n", {"一", "右", "雨"}},
        {"TrailingSpaceIgnored", "亜 \n一\n", {"一"}},
        {"CarriageReturnsGiveNothing", "一\r\n右\r\n雨\r\n", {}},
        {"NoFinalLineFeed", "一\n右", {"一", "右"}},
        {"MoreThanOneCharacter", "一二\n# 一\n三 さん\n四\n", {"四"}},
        {"BeyondTheBMP", "\xF0\xA0\xAE\x9F\n", {"\U00020B9F"}},
        {"CombiningMarkIsPartOfTheCharacter", "か\xE3\x82\x99\n\xE3\x82\x99\n", {"か\u3099", "\u3099"}},
        {"RepeatsCountOnce", "一\n一\n", {"一"}},
        {"NotUTF8", "一\n\xFF\n右\n", {}},
        {"Empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSet<QString> expected;
        for (const QString& character : c.characters)
            expected.insert(character);
        EXPECT_EQ(loadList(c.content), expected);
    }
}

TEST(JoyoList, MissingFileGivesNothing)
{
    QTemporaryDir dir;
    // Both a folder with no joyo.txt and a folder that does not exist give an empty set.
    EXPECT_TRUE(Joyo::load(CourseBundle{dir.path()}).isEmpty());
    EXPECT_TRUE(Joyo::load(CourseBundle{dir.filePath("nowhere")}).isEmpty());
}

TEST(JoyoList, TheShippedListHoldsTheWholeJoyoList)
{
    const QSet<QString> list = Joyo::load(CourseBundle{fixture("../../NaloKit_NaloCourse.bundle")});
    // The full list is 2136 entries, and the four variant forms are kept out of the file.
    EXPECT_EQ(list.size(), 2136);
    for (const char* kanji : {"一", "\U00020B9F", "剝", "頰", "塡", "曖", "鬱"})
        EXPECT_TRUE(list.contains(q(kanji))) << kanji;
    for (const char* variant : {"叱", "剥", "頬", "填"})
        EXPECT_FALSE(list.contains(q(variant))) << variant;
}

TEST(JoyoList, VariantsAreTheFourCommonForms)
{
    EXPECT_EQ(Joyo::variants(), (QSet<QString>{q("叱"), q("剥"), q("頬"), q("填")}));
}

// The process-wide bundle, found through the data folders of a fixture.
void useFixtureDataFolders()
{
    // XDG_DATA_HOME points at the fixture, and XDG_DATA_DIRS at a missing folder, so system data
    // folders cannot supply a bundle.
    qputenv("XDG_DATA_HOME", fixture("xdg").toUtf8());
    qputenv("XDG_DATA_DIRS", fixture("no-such-folder").toUtf8());
}

TEST(CourseBundleLookup, FindsTheBundleInTheDataFolders)
{
    useFixtureDataFolders();
    const QString expected = fixture("xdg/amvi/NaloKit_NaloCourse.bundle");
    EXPECT_EQ(NaloCourse::bundleLocations(), QStringList{expected});
    EXPECT_EQ(NaloCourse::bundle().path, expected);
    // bundle() returns a reference to one object on every call.
    EXPECT_EQ(&NaloCourse::bundle(), &NaloCourse::bundle());
}

TEST(CourseBundleLookup, AllowedIsTheListAndTheVariants)
{
    useFixtureDataFolders();
    // The fixture list holds only three characters, which shows it was read from the fixture
    // bundle.
    EXPECT_EQ(Joyo::characters(), (QSet<QString>{q("一"), q("右"), q("雨")}));
    EXPECT_EQ(Joyo::allowed(), Joyo::characters() + Joyo::variants());
    EXPECT_TRUE(Joyo::allowed().contains(q("叱")));
}

TEST(CourseBundleLookup, TakesTheFirstExistingFolder)
{
    const QString missing = fixture("nowhere");
    const QString file = fixture("course/course.json");
    // A missing path and a plain file are skipped, and of the two real folders the first wins.
    EXPECT_EQ(NaloCourse::findBundle({missing, file, fixture("course"), fixture("root-course")}),
              CourseBundle{fixture("course")});
    // With no usable candidate, or none at all, the result is nullopt.
    EXPECT_EQ(NaloCourse::findBundle({missing, file}), std::nullopt);
    EXPECT_EQ(NaloCourse::findBundle({}), std::nullopt);
}

}
