#pragma once
#include "Course.h"
#include "HomeModel.h"
#include "LessonPosition.h"
#include "LessonStep.h"

#include <QString>

#include <optional>

// The Speak home's and the unit page's rules, as plain functions of the course and the
// progress.
namespace HomeContent {

struct Bars {
    LessonStep current = LessonStep::listen;
    double fraction = 0;
    friend bool operator==(const Bars&, const Bars&) = default;
};
// The continue card's step bars for a lesson's saved position.
Bars bars(const std::optional<LessonPosition>& position);
// "Continue" with a saved position, "Start" without.
QString startTitle(bool hasPosition);

enum class Badge { none, ring, check };
Badge badge(const HomeModel::UnitRow& row);
QString badgeName(Badge badge);
// "Unit 3, Title. 2 of 5 lessons done." and the like.
QString accessibleLabel(const HomeModel::UnitRow& row);
// "Unit 2, Title": the continue card's unit line.
QString unitLine(const Unit& unit);

}
