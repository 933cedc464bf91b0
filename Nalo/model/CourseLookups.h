#pragma once
#include "Course.h"

#include <optional>
#include <utility>

// Lookups over the loaded course that only the screens need.
namespace CourseLookups {

// The first cast member, in cast order, whose voice is f1.
std::optional<Speaker> firstF1Speaker(const Course& course);
// The index (from 0) and the unit of the first unit holding a lesson with this id.
std::optional<std::pair<qint64, Unit>> lessonAndUnit(const Course& course, const QString& lessonID);
// The first lesson with this id, unit by unit.
std::optional<Lesson> lesson(const Course& course, const QString& lessonID);

}
