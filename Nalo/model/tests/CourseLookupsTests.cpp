/*
 * Checks the course lookups against the shared testCourse() fixture, and two text helpers:
 * matchKey, which should drop only whitespace and punctuation, and avatarInitial, which should
 * give one leading letter or nothing.
 */
#include "CourseLookups.h"
#include "TestCourse.h"
#include "TextKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(CourseLookups, FirstF1SpeakerSkipsOtherVoices)
{
    const auto speaker = CourseLookups::firstF1Speaker(testCourse());
    ASSERT_TRUE(speaker);
    // The expected id ties this test to testCourse(), whose first f1 speaker must be "yui";
    // removing every f1 speaker below must then give an empty result.
    EXPECT_EQ(speaker->id, QStringLiteral("yui"));

    Course noF1 = testCourse();
    noF1.cast.removeIf([](const Speaker& s) { return s.voice == VoiceSlot::f1; });
    EXPECT_FALSE(CourseLookups::firstF1Speaker(noF1));
}

TEST(CourseLookups, LessonAndItsUnit)
{
    const auto found = CourseLookups::lessonAndUnit(testCourse(), QStringLiteral("l3a"));
    ASSERT_TRUE(found);
    // The pair holds a number and the unit, so lesson "l3a" must report 2 together with unit
    // "u-shop"; both values depend on the fixture's layout.
    EXPECT_EQ(found->first, 2);
    EXPECT_EQ(found->second.id, QStringLiteral("u-shop"));
    EXPECT_FALSE(CourseLookups::lessonAndUnit(testCourse(), QStringLiteral("nope")));
    // The result is dereferenced without an ASSERT, so a failed lookup here ends the test run
    // rather than failing one expectation.
    EXPECT_EQ(CourseLookups::lesson(testCourse(), QStringLiteral("l2b"))->id, QStringLiteral("l2b"));
    EXPECT_FALSE(CourseLookups::lesson(testCourse(), QStringLiteral("nope")));
}

TEST(TextKeys, MatchKeyDropsSpacesAndPunctuationOnly)
{
    EXPECT_EQ(matchKey(QStringLiteral("はい、そうです。")), matchKey(QStringLiteral("はい そうです")));
    // Corner brackets, the tab, the newline and the full-width question mark go, while the
    // full-width digit ２ stays.
    EXPECT_EQ(matchKey(QStringLiteral("「コーヒー」を\t２つ？\n")), QStringLiteral("コーヒーを２つ"));
    EXPECT_EQ(matchKey(QStringLiteral("It's \"OK\"!")), QStringLiteral("ItsOK"));
    // 𠮷 is a surrogate pair in UTF-16, so this checks that both halves survive while the
    // ideographic space is removed.
    EXPECT_EQ(matchKey(QStringLiteral("𠮷野家　です")), QStringLiteral("𠮷野家です"));
}

TEST(TextKeys, AvatarInitial)
{
    // Articles followed by more words give no initial, but "The" alone gives "T"; leading spaces
    // are skipped, and e plus a combining acute must come back as the single precomposed é.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("The Barista"), std::nullopt},
        {QStringLiteral("a friend"), std::nullopt},
        {QStringLiteral("An Officer"), std::nullopt},
        {QStringLiteral("Theo"), QStringLiteral("T")},
        {QStringLiteral("Anna Lee"), QStringLiteral("A")},
        {QStringLiteral("   émile"), QStringLiteral("é")},
        {QStringLiteral("  e\u0301mile"), QStringLiteral("é")},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("The"), QStringLiteral("T")},
        {QStringLiteral("𠮷田さん"), QStringLiteral("𠮷")},
    };
    for (const auto& [name, initial] : cases) {
        // Names each failing case by its input, since the loop would otherwise report only the
        // same line.
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(avatarInitial(name), initial);
    }
}

}
