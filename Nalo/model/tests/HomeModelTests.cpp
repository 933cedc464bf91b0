/*
 * Checks the HomeModel built from testCourse() and a LearnerProgress: each unit row's caption and
 * open state, which lesson is current, and each unit's sample phrase. The two helpers build the
 * progress from lesson ids and gather every row's caption in unit order, so one comparison covers
 * all four units.
 */
#include "HomeModel.h"
#include "TestCourse.h"

#include <gtest/gtest.h>

namespace {

// Only completedLessons is filled and openedUnits stays empty, so any unit past the first opens
// only through completed lessons.
LearnerProgress completed(std::initializer_list<const char*> lessons)
{
    LearnerProgress progress;
    for (const char* id : lessons)
        progress.completedLessons.insert(QString::fromUtf8(id));
    return progress;
}

QStringList captions(const HomeModel& home)
{
    QStringList out;
    for (const auto& row : home.units)
        out.append(row.caption());
    return out;
}

TEST(HomeModel, NewLearnerHasOnlyTheFirstUnitOpen)
{
    const HomeModel home(testCourse(), LearnerProgress{});
    ASSERT_EQ(home.units.size(), 4);
    EXPECT_EQ(captions(home),
              (QStringList{QStringLiteral("3 lessons"), QStringLiteral("Opens after Unit 1"),
                           QStringLiteral("Opens after Unit 2"), QStringLiteral("Opens after Unit 3")}));
    ASSERT_TRUE(home.current);
    EXPECT_EQ(home.current->unitIndex, 0);
    EXPECT_EQ(home.current->lesson.id, QStringLiteral("l1a"));
}

TEST(HomeModel, FinishingAUnitOpensTheNext)
{
    // Unit 1 is fully done, which opens unit 2; there only l2b is done, so its caption reads 1 of
    // 2.
    const HomeModel home(testCourse(), completed({"l1a", "l1b", "l1c", "l2b"}));
    EXPECT_EQ(captions(home),
              (QStringList{QStringLiteral("Done"), QStringLiteral("1 of 2 lessons"),
                           QStringLiteral("Opens after Unit 2"), QStringLiteral("Opens after Unit 3")}));
    ASSERT_TRUE(home.current);
    EXPECT_EQ(home.current->unitIndex, 1);
    // The first uncompleted lesson, not the one after the last completed.
    EXPECT_EQ(home.current->lesson.id, QStringLiteral("l2a"));
}

TEST(HomeModel, CountsAndUnknownLessons)
{
    // An id that isn't in the course adds nothing: only l1b counts, giving 1 of 3 for unit 1.
    const HomeModel home(testCourse(), completed({"l1b", "elsewhere"}));
    EXPECT_EQ(home.units.at(0).done, 1);
    EXPECT_EQ(home.units.at(0).caption(), QStringLiteral("1 of 3 lessons"));
    EXPECT_EQ(home.current->lesson.id, QStringLiteral("l1a"));
}

TEST(HomeModel, AFinishedCourseHasNoCurrentLessonAndAnEmptyUnitIsDone)
{
    // These six ids finish units 1 to 3, and unit 4 holds no lessons, so it is Done with nothing
    // completed in it.
    const HomeModel home(testCourse(), completed({"l1a", "l1b", "l1c", "l2a", "l2b", "l3a"}));
    EXPECT_EQ(captions(home), (QStringList{QStringLiteral("Done"), QStringLiteral("Done"), QStringLiteral("Done"),
                                           QStringLiteral("Done")}));
    EXPECT_FALSE(home.current);
}

TEST(HomeModel, OpenedUnitsStayOpen)
{
    // Unit 3 is opened directly, though unit 2 isn't finished, so its caption shows its lesson
    // count instead of the lock text.
    LearnerProgress progress;
    progress.openedUnits.insert(QStringLiteral("u-shop"));
    const HomeModel home(testCourse(), progress);
    EXPECT_TRUE(home.units.at(2).isOpen);
    EXPECT_EQ(home.units.at(2).caption(), QStringLiteral("1 lesson"));
}

TEST(HomeModel, SamplePhraseLosesOneFinalStop)
{
    const HomeModel home(testCourse(), LearnerProgress{});
    EXPECT_EQ(home.units.at(0).phrase, QStringLiteral("ありがとう"));
    EXPECT_EQ(home.units.at(1).phrase, QStringLiteral("はい。"));
    EXPECT_EQ(home.units.at(2).phrase, QString());
    EXPECT_EQ(home.units.at(3).phrase, QString());
}

TEST(HomeModel, LessonCountText)
{
    // The noun is singular only when the total is 1; a total of 0 keeps the plural.
    EXPECT_EQ(lessonCountText(2, 5), QStringLiteral("2 of 5 lessons"));
    EXPECT_EQ(lessonCountText(0, 1), QStringLiteral("0 of 1 lesson"));
    EXPECT_EQ(lessonCountText(0, 0), QStringLiteral("0 of 0 lessons"));
}

}
