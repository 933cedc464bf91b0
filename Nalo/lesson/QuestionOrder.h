#pragma once
#include "Course.h"
#include "Lesson.h"

#include <QList>

#include <cstdint>

// The order in which a lesson's listen question shows its choices. It depends only on
// the course and the lesson, so a lesson shows its choices the same way every time, and
// across the course the right choice is spread evenly over the schedule without three
// lessons in a row putting it in the same place.
namespace QuestionOrder {

// The seed: "Vorsa!" read as a big-endian 48-bit integer. Question n's wrong choices
// are shuffled from seed + n.
inline constexpr std::uint64_t seed = 0x566F72736121ull;

// The display order of the question's choices, as option indices: the choice shown at
// position k is the option whose index stands at position k.
QList<qint64> questionOptions(const Lesson& lesson, const Course& course);
// For each of `lessonCount` lessons in course order, the display slot of its right choice.
QList<qint64> answerSlotSchedule(qint64 lessonCount, qint64 optionCount);
// Moves slots so that no three in a row are equal, where a swap can do it.
void breakRunsOfThree(QList<qint64>& schedule);
// Whether the slot at `index` belongs to three equal slots in a row.
bool isInRunOfThree(qint64 index, const QList<qint64>& schedule);

}
