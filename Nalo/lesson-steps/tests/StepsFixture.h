#pragma once
#include "../../lesson/tests/LessonFixture.h"

#include <QThreadPool>

// The lesson fixture's course with two more lessons in unit 1: "again", whose your-turn
// step meets the same partner line twice in a row, and "stray", whose question's answer
// names no option (given per test), and 'order', whose one say-it phrase has three words.
inline Course stepsCourse(qint64 strayAnswer = -1)
{
    Course course = LessonFixtures::lessonCourse();
    course.editUnits([&](QList<Unit>& units) {
        const Lesson& full = units[0].lessons[0];
        Lesson again = LessonFixtures::lesson("again", full.listen, {}, {}, {full.yourTurn[0], full.yourTurn[0]});
        Lesson stray = LessonFixtures::lesson("stray", full.listen);
        stray.question.answer = strayAnswer;
        units[0].lessons.append(again);
        units[0].lessons.append(stray);
        units[0].lessons.append(LessonFixtures::lesson("order", full.listen, {QStringLiteral("p-order")}));
    });
    course.editPhrases([](QList<Phrase>& phrases) {
        Phrase order = LessonFixtures::phrase("p-order", "コーヒー を ください");
        order.translation = QStringLiteral("A coffee, please.");
        phrases.append(order);
    });
    return course;
}

class StepTasksTest : public LessonTest {
public:
    StepTasksTest() { course = stepsCourse(); }
    // Audio still decoding on a worker hands its result to this test's scheduler: let it
    // land while the scheduler is still there.
    ~StepTasksTest() override
    {
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};
