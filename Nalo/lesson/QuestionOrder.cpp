/*
 * Orders a lesson's question options from the course and the lesson alone. answerSlotSchedule
 * deals balanced answer slots across all lessons in course order, shuffles them, breaks runs of
 * three and redraws periodic results. questionOptions inserts the answer at its lesson's slot
 * among wrong options shuffled from a position-based seed, so the same course always gives the
 * same order.
 */
#include "QuestionOrder.h"

#include "SplitMix64.h"

#include <algorithm>
#include <utility>

namespace QuestionOrder {
namespace {

// The 64th draw is returned even if it is still periodic.
constexpr qint64 mostScheduleDraws = 64;
// Shorter schedules are never redrawn, and isPeriodic holds for any list of three or fewer.
constexpr qint64 fewestLessonsForRedraw = 5;

// Fisher–Yates from the back; every k takes one draw, also when nothing moves.
void shuffle(QList<qint64>& values, SplitMix64& generator)
{
    for (qint64 k = values.size(); k >= 2; --k) {
        const auto j = qint64(generator.next() % std::uint64_t(k));
        if (j != k - 1) std::swap(values[k - 1], values[j]);
    }
}

// True when every slot equals the one 1, 2 or 3 places on, as {0,1,0,1,0} does with 2.
bool isPeriodic(const QList<qint64>& schedule)
{
    const qint64 count = schedule.size();
    for (qint64 d = 1; d <= 3; ++d) {
        bool repeats = true;
        for (qint64 i = 0; i + d < count && repeats; ++i)
            repeats = schedule[i] == schedule[i + d];
        if (repeats) return true;
    }
    return false;
}

bool runEndsAt(const QList<qint64>& s, qint64 i)
{
    return i >= 2 && i < s.size() && s[i - 2] == s[i - 1] && s[i - 1] == s[i];
}

}  // namespace

bool isInRunOfThree(qint64 index, const QList<qint64>& schedule)
{
    const qint64 count = schedule.size();
    for (qint64 s = std::max<qint64>(index - 2, 0); s <= index && s + 2 < count; ++s) {
        if (schedule[s] == schedule[s + 1] && schedule[s + 1] == schedule[s + 2]) return true;
    }
    return false;
}

void breakRunsOfThree(QList<qint64>& schedule)
{
    const qint64 count = schedule.size();
    for (qint64 i = 2; i < count; ++i) {
        if (!runEndsAt(schedule, i)) continue;
        QList<qint64> candidates;
        for (qint64 j = i + 1; j < count; ++j)
            candidates.append(j);
        for (qint64 j = i - 1; j >= 0; --j)
            candidates.append(j);
        // Later positions are tried first, then earlier ones from nearest. A swap that leaves any
        // run at i, just after it or around j is undone, and a run no swap fixes stays. {1,1,1,0}
        // becomes {1,1,0,1}.
        for (qint64 j : candidates) {
            if (schedule[j] == schedule[i]) continue;
            std::swap(schedule[i], schedule[j]);
            const bool stillRuns = runEndsAt(schedule, i) || runEndsAt(schedule, i + 1) || runEndsAt(schedule, i + 2)
                                   || isInRunOfThree(j, schedule);
            if (!stillRuns) break;
            std::swap(schedule[i], schedule[j]);
        }
    }
}

QList<qint64> answerSlotSchedule(qint64 lessonCount, qint64 optionCount)
{
    if (lessonCount <= 0) return {};
    const qint64 modulus = std::max<qint64>(optionCount, 1);
    QList<qint64> base;
    base.reserve(lessonCount);
    // Round-robin: 10 lessons over 4 options give slots 0 and 1 three times, and 2 and 3 twice.
    for (qint64 i = 0; i < lessonCount; ++i)
        base.append(i % modulus);

    // One generator serves every draw, so each redraw differs.
    SplitMix64 generator{seed};
    for (qint64 draws = 1;; ++draws) {
        QList<qint64> schedule = base;
        shuffle(schedule, generator);
        breakRunsOfThree(schedule);
        if (lessonCount >= fewestLessonsForRedraw && draws < mostScheduleDraws && isPeriodic(schedule)) continue;
        return schedule;
    }
}

QList<qint64> questionOptions(const Lesson& lesson, const Course& course)
{
    const qint64 optionCount = lesson.question.options.size();
    const qint64 answer = lesson.question.answer;
    QList<qint64> stored;
    for (qint64 i = 0; i < optionCount; ++i)
        stored.append(i);
    // Fewer than two options or an out-of-range answer keep the stored order.
    if (optionCount < 2 || answer < 0 || answer >= optionCount) return stored;

    const QList<Lesson> lessons = course.allLessons();
    qint64 position = 0;
    for (qint64 i = 0; i < lessons.size(); ++i) {
        if (lessons[i].id == lesson.id) {
            position = i;
            break;
        }
    }
    // A lesson the course doesn't hold takes the first lesson's slot, so there is always one.
    const QList<qint64> schedule = answerSlotSchedule(std::max<qint64>(lessons.size(), 1), optionCount);

    QList<qint64> wrong;
    for (qint64 i = 0; i < optionCount; ++i) {
        if (i != answer) wrong.append(i);
    }
    SplitMix64 generator{seed + std::uint64_t(position)};
    shuffle(wrong, generator);
    // wrong has optionCount-1 entries and slots reach optionCount-1, so the insert at most
    // appends.
    wrong.insert(schedule[position], answer);
    return wrong;
}

}
