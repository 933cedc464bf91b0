/*
 * Maps the Place enum to and from raw names, lists its thirteen places in one fixed order, and
 * keeps per-place photograph focus data, asset names and blur radii. parse builds its lookup once
 * from all() and rawValue. A new place therefore needs an entry in all(), a case in rawValue and,
 * to have a photograph, a row in the photograph table. withPhotograph and the asset helpers build
 * on these same functions.
 */
#include "Place.h"

#include <QHash>

size_t qHash(Place place, size_t seed) noexcept
{
    // Hashes by the enum's integer value so that Place can key QHash and QSet.
    return qHash(int(place), seed);
}

namespace Places {

const QList<Place>& all()
{
    // This order is the order every caller iterates in, and parse builds its name table from it.
    static const QList<Place> places{Place::hello,   Place::meet,     Place::cafe,    Place::market,   Place::konbini,
                                     Place::station, Place::taxi,     Place::ramen,   Place::shopping, Place::yakitori,
                                     Place::izakaya, Place::drugstore, Place::hotel};
    return places;
}

QString rawValue(Place place)
{
    switch (place) {
    case Place::hello: return QStringLiteral("hello");
    case Place::meet: return QStringLiteral("meet");
    case Place::cafe: return QStringLiteral("cafe");
    case Place::market: return QStringLiteral("market");
    case Place::konbini: return QStringLiteral("konbini");
    case Place::station: return QStringLiteral("station");
    case Place::taxi: return QStringLiteral("taxi");
    case Place::ramen: return QStringLiteral("ramen");
    case Place::shopping: return QStringLiteral("shopping");
    case Place::yakitori: return QStringLiteral("yakitori");
    case Place::izakaya: return QStringLiteral("izakaya");
    case Place::drugstore: return QStringLiteral("drugstore");
    case Place::hotel: return QStringLiteral("hotel");
    }
    // Reached only for a value outside the enumerators, such as a cast integer, which gets an
    // empty name.
    return {};
}

std::optional<Place> parse(QStringView raw)
{
    // Built on the first call; a place left out of all() could never be parsed.
    static const QHash<QString, Place> byName = [] {
        QHash<QString, Place> names;
        for (const Place place : all()) names.insert(rawValue(place), place);
        return names;
    }();
    // The lookup is exact and case-sensitive: "cafe" gives Place::cafe, while "Cafe" gives
    // nullopt.
    const auto found = byName.constFind(raw.toString());
    if (found == byName.constEnd()) return std::nullopt;
    return *found;
}

std::optional<PlacePhotograph> photograph(Place place)
{
    // Every place listed in all() has a row here, so nullopt comes only from values outside the
    // enumerators.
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
    // Turns the presence of a photograph into an optional place, for callers that go on with the
    // place itself.
    if (!photograph(place)) return std::nullopt;
    return place;
}

const QSet<Place>& trailingTitlePlaces()
{
    static const QSet<Place> places{Place::yakitori};
    return places;
}

QString wideAsset(Place place)
{
    // Place::cafe gives "place-cafe-wide"; an out-of-range value, whose raw name is empty, gives
    // "place--wide".
    return QStringLiteral("place-") + rawValue(place) + QStringLiteral("-wide");
}

QString coverAsset(Place place)
{
    return QStringLiteral("place-") + rawValue(place) + QStringLiteral("-cover");
}

double backdropBlurRadius(Place place)
{
    // Taxi alone gets radius 20; every other place gets 44.
    return place == Place::taxi ? 20 : 44;
}

}
