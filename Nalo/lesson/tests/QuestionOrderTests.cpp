/*
 * Tests for QuestionOrder, which decides where each lesson's answer and wrong choices sit. Helpers
 * build lessons with numbered options and a chosen answer index, and a six-lesson course over two
 * units. The expected lists are fixed, so each lesson's order must come out the same every time.
 * The tests cover the answer-slot schedule, breaking runs of three equal slots, and the cases
 * where the stored order is kept.
 */
#include "QuestionOrder.h"
#include "SplitMix64.h"

#include <gtest/gtest.h>

namespace {

// The identity order 0 to count − 1, which is what questionOptions returns when it places nothing.
QList<qint64> range(qint64 count)
{
    QList<qint64> values;
    for (qint64 i = 0; i < count; ++i)
        values.append(i);
    return values;
}

// The answer index is stored as given, even outside the options, so the fallback tests can pass
// invalid ones.
Lesson lessonWithQuestion(QString id, qint64 optionCount, qint64 answer)
{
    Lesson lesson;
    lesson.id = std::move(id);
    for (qint64 i = 0; i < optionCount; ++i)
        lesson.question.options.append(QStringLiteral("option %1").arg(i));
    lesson.question.answer = answer;
    return lesson;
}

Unit unitNumbered(qint64 number)
{
    Unit unit;
    unit.id = QStringLiteral("u%1").arg(number);
    unit.number = number;
    return unit;
}

// Six lessons over two units, each question with four options and the answer third.
Course sixLessonCourse()
{
    // The lessons are numbered l0 to l5. The first three go to unit 1 and the rest to unit 2; each
    // has four options with the answer at index 2.
    Unit first = unitNumbered(1);
    Unit second = unitNumbered(2);
    for (int i = 0; i < 6; ++i)
        (i < 3 ? first : second).lessons.append(lessonWithQuestion(QStringLiteral("l%1").arg(i), 4, 2));
    Course course;
    course.setUnits({first, second});
    return course;
}

TEST(QuestionOrder, ShufflesFromTheBackWithOneDrawPerPlace)
{
    // The shuffle itself is private; the first wrong-choice shuffle of a lesson missing
    // from a one-lesson course is the plain shuffle from the seed.
    Course course;
    Unit unit = unitNumbered(1);
    // Eleven options with the answer last, so ten wrong choices, 0 to 9, are shuffled.
    unit.lessons.append(lessonWithQuestion("only", 11, 10));
    course.setUnits({unit});
    // Ten wrong choices 0…9 shuffled from the seed, the answer in slot 0.
    EXPECT_EQ(QuestionOrder::questionOptions(unit.lessons[0], course),
              (QList<qint64>{10, 3, 2, 1, 8, 5, 0, 4, 6, 7, 9}));
}

TEST(QuestionOrder, DrawsTheSlotScheduleAgainWhileItIsPeriodic)
{
    // One slot per lesson, each below the option count. In the twelve-lesson, three-slot case,
    // every slot appears four times.
    EXPECT_EQ(QuestionOrder::answerSlotSchedule(5, 2), (QList<qint64>{0, 0, 1, 0, 1}));
    EXPECT_EQ(QuestionOrder::answerSlotSchedule(12, 3), (QList<qint64>{1, 1, 0, 0, 2, 2, 1, 2, 1, 0, 2, 0}));
    // Fewer than five lessons: a periodic draw stands.
    const auto four = QuestionOrder::answerSlotSchedule(4, 2);
    EXPECT_EQ(four.size(), 4);
    EXPECT_EQ(four.count(0), 2);
}

TEST(QuestionOrder, BreaksRunsOfThreeWhereASwapCan)
{
    struct Case {
        QList<qint64> schedule;
        QList<qint64> expected;
    };
    // A run of three equal slots is broken by swapping with a later, different slot. {1,1,1} has
    // nothing to swap with and stays as it is; an empty schedule is left alone.
    const Case cases[] = {
        {{0, 0, 0, 1}, {0, 0, 1, 0}},
        {{1, 1, 1}, {1, 1, 1}},
        {{2, 0, 0, 0, 1, 1}, {2, 0, 0, 1, 0, 1}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        QList<qint64> schedule = c.schedule;
        QuestionOrder::breakRunsOfThree(schedule);
        EXPECT_EQ(schedule, c.expected);
    }
    // Index 3 closes the run of three zeros in {2,0,0,0}; index 0 is the lone 2.
    EXPECT_TRUE(QuestionOrder::isInRunOfThree(3, {2, 0, 0, 0}));
    EXPECT_FALSE(QuestionOrder::isInRunOfThree(0, {2, 0, 0, 0}));
}

TEST(QuestionOrder, OrdersEachLessonsChoicesTheSameWayEveryTime)
{
    const Course course = sixLessonCourse();
    // Each list is a permutation of 0 to 3 for lessons l0 to l5 in course order. A change to the
    // seed or to the order of draws shows up here.
    const QList<QList<qint64>> expected = {
        {2, 1, 3, 0}, {2, 3, 0, 1}, {0, 2, 3, 1}, {0, 1, 2, 3}, {3, 2, 1, 0}, {0, 1, 3, 2},
    };
    const QList<Lesson> lessons = course.allLessons();
    for (qint64 i = 0; i < lessons.size(); ++i)
        EXPECT_EQ(QuestionOrder::questionOptions(lessons[i], course), expected[i]) << "lesson " << i;
}

TEST(QuestionOrder, KeepsTheStoredOrderWhenThereIsNothingToPlace)
{
    const Course course = sixLessonCourse();
    struct Case {
        qint64 optionCount;
        qint64 answer;
    };
    // One or no option, a negative answer, an answer equal to the option count, and the largest
    // qint64 all leave the options in stored order.
    for (const Case c : {Case{1, 0}, Case{0, 0}, Case{4, -1}, Case{4, 4}, Case{4, std::numeric_limits<qint64>::max()}})
        EXPECT_EQ(QuestionOrder::questionOptions(lessonWithQuestion("l0", c.optionCount, c.answer), course),
                  range(c.optionCount));
}

TEST(QuestionOrder, PutsALessonTheCourseLacksInTheFirstLessonsPlace)
{
    const Course course = sixLessonCourse();
    // The same order as l0, the course's first lesson.
    EXPECT_EQ(QuestionOrder::questionOptions(lessonWithQuestion("elsewhere", 4, 2), course),
              (QList<qint64>{2, 1, 3, 0}));
}

}  // namespace
