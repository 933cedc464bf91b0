/*
 * Gives places their hash, their list of all cases, photograph focus points, asset names and
 * backdrop blur radius.
 */
#include "Place.h"

#include <QHash>

size_t qHash(Place place, size_t seed) noexcept
{
    // Hashes the enum's integer value together with the seed.
    return qHash(int(place), seed);
}

namespace Places {

const QList<Place>& all()
{
    static const QList<Place> places = placeNames.values();
    return places;
}

std::optional<PlacePhotograph> photograph(Place place)
{
    // Each of the thirteen places has an entry, so photograph and withPhotograph give a value for
    // every case of Place.
    static const QHash<Place, PlacePhotograph> table{
        {Place::hello, {{0.32, 0.89}, {0.26, 0.89}}},    {Place::meet, {{0.71, 0.87}, {0.76, 0.87}}},
        {Place::cafe, {{0.54, 0.76}, {0.62, 0.76}}},     {Place::market, {{0.50, 0.87}, {0.59, 0.87}}},
        {Place::konbini, {{0.52, 0.76}, {0.60, 0.76}}},  {Place::station, {{0.18, 0.50}, {0.15, 0.50}}},
        {Place::taxi, {{0.50, 0.72}, {0.42, 0.72}}},     {Place::ramen, {{0.54, 0.83}, {0.61, 0.83}}},
        {Place::shopping, {{0.57, 0.86}, {0.64, 0.86}}}, {Place::yakitori, {{0.37, 0.81}, {0.30, 0.81}}},
        {Place::izakaya, {{0.69, 0.78}, {0.74, 0.78}}},  {Place::drugstore, {{0.62, 0.66}, {0.68, 0.66}}},
        {Place::hotel, {{0.56, 0.59}, {0.63, 0.59}}},
    };
    const auto found = table.constFind(place);
    if (found == table.constEnd()) return std::nullopt;
    return *found;
}

std::optional<Place> withPhotograph(Place place)
{
    if (!photograph(place)) return std::nullopt;
    return place;
}

const QSet<Place>& trailingTitlePlaces()
{
    // Only yakitori sets its title at the trailing corner.
    static const QSet<Place> places{Place::yakitori};
    return places;
}

QString wideAsset(Place place)
{
    // For cafe this gives place-cafe-wide; coverAsset gives place-cafe-cover.
    return QStringLiteral("place-") + rawValue(place) + QStringLiteral("-wide");
}

QString coverAsset(Place place)
{
    return QStringLiteral("place-") + rawValue(place) + QStringLiteral("-cover");
}

double backdropBlurRadius(Place place)
{
    // The taxi backdrop blurs with radius 20, and every other place with 44.
    return place == Place::taxi ? 20 : 44;
}

}
