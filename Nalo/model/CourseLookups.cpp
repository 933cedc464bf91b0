/*
 * Linear searches over the course: the first f1 voice in the cast, and the first lesson with a
 * given id, alone or with its unit and index. Each gives none when nothing matches.
 */
#include "CourseLookups.h"

namespace CourseLookups {

std::optional<Speaker> firstF1Speaker(const Course& course)
{
    for (const Speaker& speaker : course.cast)
        if (speaker.voice == VoiceSlot::f1) return speaker;
    return std::nullopt;
}

std::optional<std::pair<qint64, Unit>> lessonAndUnit(const Course& course, const QString& lessonID)
{
    const QList<Unit>& units = course.units();
    for (qsizetype i = 0; i < units.size(); ++i)
        for (const Lesson& lesson : units.at(i).lessons)
            if (lesson.id == lessonID) return std::pair<qint64, Unit>(i, units.at(i));
    return std::nullopt;
}

std::optional<Lesson> lesson(const Course& course, const QString& lessonID)
{
    for (const Unit& unit : course.units())
        for (const Lesson& lesson : unit.lessons)
            if (lesson.id == lessonID) return lesson;
    return std::nullopt;
}

}
