#include "CourseLoader.h"
#include "ReviewSheet.h"
#include "ToolTestSupport.h"

namespace {

// The golden sheet of a course holding the sheet's edge cases: a phrase practised in
// two lessons, onboarding phrases, an unknown speaker, markup that does not parse, bars
// and line ends in copy, options ending in "?" or with the right answer last, a say-it
// section with nothing in it, romaji exceptions and voice texts that differ.
TEST(ReviewSheet, WritesTheGoldenSheet)
{
    const auto course = CourseLoader::load(dataPath("sheet-course"));
    ASSERT_TRUE(course.has_value());
    EXPECT_EQ(ReviewSheet::markdown(*course).toUtf8(), readFile(dataPath("sheet-course/review-sheet.md")));
}

TEST(ReviewSheet, TurnsEveryLineEndInACellIntoOneSpace)
{
    EXPECT_EQ(ReviewSheet::cell(q("a|b\r\nc\nd\re")), q("a\\|b c d e"));
}

TEST(ReviewSheet, SaysNoneWhenEveryVoiceTextIsTheWrittenForm)
{
    const QStringList lines = ReviewSheet::listenToThese(courseFrom(smallCourseJson()));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{q("None."), QString()}));
    EXPECT_TRUE(ReviewSheet::markdown(courseFrom(smallCourseJson())).endsWith(u"|\n"));
}

}
