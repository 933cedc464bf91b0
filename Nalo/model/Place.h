#pragma once
#include "EnumNames.h"

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

// The settings a unit, lesson or Talk scene can be pictured in. Stored by raw name.
enum class Place {
    hello,
    meet,
    cafe,
    market,
    konbini,
    station,
    taxi,
    ramen,
    shopping,
    yakitori,
    izakaya,
    drugstore,
    hotel
};

inline constexpr auto placeNames = makeEnumNames<Place>("a place", {{Place::hello, u"hello"},
                                                                    {Place::meet, u"meet"},
                                                                    {Place::cafe, u"cafe"},
                                                                    {Place::market, u"market"},
                                                                    {Place::konbini, u"konbini"},
                                                                    {Place::station, u"station"},
                                                                    {Place::taxi, u"taxi"},
                                                                    {Place::ramen, u"ramen"},
                                                                    {Place::shopping, u"shopping"},
                                                                    {Place::yakitori, u"yakitori"},
                                                                    {Place::izakaya, u"izakaya"},
                                                                    {Place::drugstore, u"drugstore"},
                                                                    {Place::hotel, u"hotel"}});

// The two photographs of a place: the points of each (unit coordinates, origin top
// left) that stay in view when it is cropped.
struct PlacePhotograph {
    QPointF coverFocus;
    QPointF wideFocus;
    friend bool operator==(const PlacePhotograph&, const PlacePhotograph&) = default;
};

size_t qHash(Place place, size_t seed = 0) noexcept;

namespace Places {

// Width over height of the wide photograph (backdrops, unit heroes) and of the cover
// photograph (cards).
inline constexpr double wideAspect = 1.6;
inline constexpr double coverAspect = 4.0 / 3.0;

const QList<Place>& all();
inline QString rawValue(Place place)
{
    return placeNames.name(place);
}
// Absent for any name that is not exactly one of the raw names.
inline std::optional<Place> parse(QStringView raw)
{
    return placeNames.value(raw);
}
std::optional<PlacePhotograph> photograph(Place place);
// The place when it has a photograph.
std::optional<Place> withPhotograph(Place place);
// Places whose unit hero sets its title at the bottom trailing corner.
const QSet<Place>& trailingTitlePlaces();

// Image asset names of the photographs.
QString wideAsset(Place place);
QString coverAsset(Place place);
// How strongly the backdrop blurs the wide photograph.
double backdropBlurRadius(Place place);

}
