#pragma once
#include "Course.h"
#include "HomeModel.h"
#include "LessonPosition.h"
#include "LessonStep.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The Speak home's and the unit page's rules, as plain functions of the course, the
// progress and the width offered.
namespace HomeContent {

struct Layout {
    double contentWidth = 0;
    double sideMargin = 0;
    qint64 columns = 2;
    friend bool operator==(const Layout&, const Layout&) = default;
};
// Content width min(W − m, 1320) with m = 64 below 1200 and 80 from 1200 on, centred.
Layout layout(double width);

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

// The picture asset to show, or empty: the place's picture exists only once its
// file is among the program's images.
QString picture(const QString& asset);

// Japanese of course markup for a JapaneseText: {words, joinsParticles, romaji}; the
// plain words when the markup is refused, and no romaji when it has no words.
QVariantMap japaneseLine(const Course& course, const QString& text);

}
