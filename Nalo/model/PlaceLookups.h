#pragma once
#include "LaunchOptions.h"
#include "Lesson.h"
#include "Place.h"
#include "TalkSceneInfo.h"
#include "Unit.h"

#include <QList>

#include <optional>

// Which place a lesson screen, a unit or a Talk scene shows. Only places with a
// photograph count; a name that is no place, or a missing unit, gives none. The
// launch options' demo place, when it names a place with a photograph, wins
// everywhere. The app model answers its place queries with these.
namespace PlaceLookups {

// The lesson's own place, else its unit's.
std::optional<Place> place(const Lesson& lesson, const Unit& unit, const LaunchOptions& options);
std::optional<Place> place(const Unit& unit, const LaunchOptions& options);
// The place of the lessons of the scene's unit in which the scene's partner speaks,
// when they all agree; otherwise the unit's place.
std::optional<Place> place(const TalkSceneInfo& scene, const QList<Unit>& units, const LaunchOptions& options);

}
