/*
 * Decides which photographed place a lesson, unit or Talk scene shows. A photographed demo place
 * from the launch options is checked first and wins.
 */
#include "PlaceLookups.h"

#include <QSet>

#include <algorithm>

namespace {

std::optional<Place> photographed(const std::optional<QString>& name)
{
    if (!name) return std::nullopt;
    const auto place = Places::parse(*name);
    // A missing name, or one that is no place, gives none.
    return place ? Places::withPhotograph(*place) : std::nullopt;
}

std::optional<Place> demoPlace(const LaunchOptions& options)
{
    return photographed(options.demoPlace);
}

// A lesson's place, else its unit's, kept only with a photograph.
std::optional<Place> lessonPlace(const Lesson& lesson, const Unit& unit)
{
    std::optional<Place> place;
    if (lesson.place) place = Places::parse(*lesson.place);
    // The unit's name is tried only when the lesson has no name or its name is no place. A lesson
    // place without a photograph gives none rather than the unit's place.
    if (!place && unit.place) place = Places::parse(*unit.place);
    return place ? Places::withPhotograph(*place) : std::nullopt;
}

bool speaksIn(const Lesson& lesson, const QString& speaker)
{
    for (const Line& line : lesson.listen)
        if (line.speaker == speaker) return true;
    for (const ExchangeStep& step : lesson.yourTurn)
        if (step.partner.speaker == speaker) return true;
    return false;
}

}

namespace PlaceLookups {

std::optional<Place> place(const Lesson& lesson, const Unit& unit, const LaunchOptions& options)
{
    if (const auto demo = demoPlace(options)) return demo;
    return lessonPlace(lesson, unit);
}

std::optional<Place> place(const Unit& unit, const LaunchOptions& options)
{
    if (const auto demo = demoPlace(options)) return demo;
    return photographed(unit.place);
}

std::optional<Place> place(const TalkSceneInfo& scene, const QList<Unit>& units, const LaunchOptions& options)
{
    const auto unit =
        std::find_if(units.begin(), units.end(), [&scene](const Unit& u) { return u.number == scene.unitNumber; });
    if (const auto demo = demoPlace(options)) return demo;
    if (unit == units.end()) return std::nullopt;

    // Every place the partner's lessons give, an absent one included.
    QSet<int> given;
    // Place values start at 0, so -1 stands for a lesson that shows no place.
    constexpr int none = -1;
    for (const Lesson& lesson : unit->lessons) {
        if (!speaksIn(lesson, scene.castID)) continue;
        const auto place = lessonPlace(lesson, *unit);
        given.insert(place ? int(*place) : none);
    }
    // Two lessons showing cafe give cafe. A cafe lesson plus a lesson with no place, two different
    // places, or no lessons with the partner all fall back to the unit's place.
    if (given.size() == 1 && *given.begin() != none) return Place(*given.begin());
    return photographed(unit->place);
}

}
