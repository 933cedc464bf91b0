/*
 * Tests the place list and its picture data, how a lesson or talk scene picks its place, and how
 * FocusedFill crops a picture around a focus point. The helpers build lessons, units and launch
 * options with only the fields the lookups read. For a lesson, PlaceLookups takes a demo option
 * that names a place first, then the lesson's place, then its unit's. For a scene, it looks at the
 * lessons of the scene's unit where the scene's cast speaks.
 */
#include "FocusedFill.h"
#include "Place.h"
#include "PlaceLookups.h"

#include <gtest/gtest.h>

namespace {

TEST(Place, ParsesExactlyItsRawNames)
{
    // Each place parses from its own raw name and is its own photograph place.
    for (const Place place : Places::all()) {
        SCOPED_TRACE(Places::rawValue(place).toStdString());
        EXPECT_EQ(Places::parse(Places::rawValue(place)), place);
        EXPECT_EQ(Places::withPhotograph(place), place);
    }
    EXPECT_EQ(Places::all().size(), 13);
    // Parsing is exact, so a different case or a trailing space gives no place.
    EXPECT_EQ(Places::parse(u"Cafe"), std::nullopt);
    EXPECT_EQ(Places::parse(u"cafe "), std::nullopt);
    EXPECT_EQ(Places::parse(u""), std::nullopt);
}

TEST(Place, PhotographsAndBackdrops)
{
    EXPECT_EQ(Places::photograph(Place::station), (PlacePhotograph{{0.18, 0.50}, {0.15, 0.50}}));
    EXPECT_EQ(Places::wideAsset(Place::taxi), QStringLiteral("place-taxi-wide"));
    EXPECT_EQ(Places::coverAsset(Place::hotel), QStringLiteral("place-hotel-cover"));
    EXPECT_EQ(Places::backdropBlurRadius(Place::taxi), 20);
    EXPECT_EQ(Places::backdropBlurRadius(Place::izakaya), 44);
    // Only yakitori is in the trailing title set.
    EXPECT_EQ(Places::trailingTitlePlaces(), QSet<Place>{Place::yakitori});
}

// A dialogue line with only its speaker set.
Line line(const QString& speaker)
{
    Line l;
    l.speaker = speaker;
    return l;
}

// A lesson with an optional place. listenSpeaker becomes the second line of the listen dialogue,
// after "you", and partner becomes the partner of one your-turn step; an empty name leaves that
// part empty.
Lesson lesson(std::optional<QString> place, const QString& listenSpeaker = {}, const QString& partner = {})
{
    Lesson l;
    l.place = std::move(place);
    if (!listenSpeaker.isEmpty()) l.listen = {line(QStringLiteral("you")), line(listenSpeaker)};
    if (!partner.isEmpty()) {
        ExchangeStep step;
        step.partner = line(partner);
        l.yourTurn = {step};
    }
    return l;
}

Unit unit(qint64 number, std::optional<QString> place, QList<Lesson> lessons = {})
{
    Unit u;
    u.number = number;
    u.place = std::move(place);
    u.lessons = std::move(lessons);
    return u;
}

LaunchOptions demo(const QString& place)
{
    LaunchOptions options;
    options.demoPlace = place;
    return options;
}

TEST(PlaceLookups, LessonPlaceFallsBackToTheUnit)
{
    struct Case {
        const char* name;
        std::optional<QString> lessonPlace;
        std::optional<QString> unitPlace;
        LaunchOptions options;
        std::optional<Place> expected;
    };
    // A lesson place that names no place counts as none and falls back to the unit's. A demo
    // option that parses wins over both, and one that does not parse is ignored.
    const Case cases[] = {
        {"lesson's own", QStringLiteral("cafe"), QStringLiteral("market"), {}, Place::cafe},
        {"none: the unit's", std::nullopt, QStringLiteral("market"), {}, Place::market},
        {"misspelt: the unit's", QStringLiteral("caffe"), QStringLiteral("market"), {}, Place::market},
        {"neither parses", QStringLiteral("moon"), QStringLiteral("mars"), {}, std::nullopt},
        {"demo wins", QStringLiteral("cafe"), QStringLiteral("market"), demo(QStringLiteral("hotel")), Place::hotel},
        {"demo that is no place", QStringLiteral("cafe"), std::nullopt, demo(QStringLiteral("moon")), Place::cafe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceLookups::place(lesson(c.lessonPlace), unit(1, c.unitPlace), c.options), c.expected);
    }
    // The unit-only lookup also parses exactly, so "Ramen" gives nothing.
    EXPECT_EQ(PlaceLookups::place(unit(1, QStringLiteral("ramen")), LaunchOptions{}), Place::ramen);
    EXPECT_EQ(PlaceLookups::place(unit(1, QStringLiteral("Ramen")), LaunchOptions{}), std::nullopt);
    EXPECT_EQ(PlaceLookups::place(unit(1, std::nullopt), demo(QStringLiteral("taxi"))), Place::taxi);
}

TEST(PlaceLookups, SceneTakesThePlaceWherePartnerSpeaks)
{
    TalkSceneInfo scene;
    scene.unitNumber = 3;
    scene.castID = QStringLiteral("mori");
    const QString mori = scene.castID;
    const QString other = QStringLiteral("sato");
    struct Case {
        const char* name;
        QList<Lesson> lessons;
        std::optional<Place> expected;
    };
    // The scene reads unit 3 and the lessons where mori speaks, either in listen or as a your-turn
    // partner. A lesson without a place counts as having the unit's place. If those lessons all
    // give one place, that place wins; if they differ, or there are none, the unit's place is
    // used.
    const Case cases[] = {
        {"two lessons, one place",
         {lesson(QStringLiteral("izakaya"), mori), lesson(QStringLiteral("izakaya"), {}, mori),
          lesson(QStringLiteral("taxi"), other)},
         Place::izakaya},
        {"two places: the unit's",
         {lesson(QStringLiteral("izakaya"), mori), lesson(QStringLiteral("taxi"), mori)},
         Place::market},
        {"partner speaks nowhere: the unit's", {lesson(QStringLiteral("taxi"), other)}, Place::market},
        {"lesson without a place takes the unit's",
         {lesson(std::nullopt, mori), lesson(QStringLiteral("market"), mori)},
         Place::market},
        {"only as your-turn partner", {lesson(QStringLiteral("hotel"), other, mori)}, Place::hotel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unit 2 is never read, since only the unit whose number matches the scene counts.
        const QList<Unit> units{unit(2, QStringLiteral("cafe")), unit(3, QStringLiteral("market"), c.lessons)};
        EXPECT_EQ(PlaceLookups::place(scene, units, LaunchOptions{}), c.expected);
    }
}

TEST(PlaceLookups, SceneEdges)
{
    TalkSceneInfo scene;
    scene.unitNumber = 9;
    scene.castID = QStringLiteral("mori");
    // No unit has number 9, so there is no place unless a demo option gives one.
    const QList<Unit> units{unit(1, QStringLiteral("cafe"), {lesson(QStringLiteral("taxi"), scene.castID)})};
    EXPECT_EQ(PlaceLookups::place(scene, units, LaunchOptions{}), std::nullopt);
    EXPECT_EQ(PlaceLookups::place(scene, units, demo(QStringLiteral("ramen"))), Place::ramen);

    // Lessons that give none and a unit that gives none.
    scene.unitNumber = 1;
    // Neither the lesson's "moon" nor the unit's "nowhere" parses.
    const QList<Unit> bare{unit(1, QStringLiteral("nowhere"), {lesson(QStringLiteral("moon"), scene.castID)})};
    EXPECT_EQ(PlaceLookups::place(scene, bare, LaunchOptions{}), std::nullopt);

    // Only the first unit with the number counts.
    const QList<Unit> twice{unit(1, QStringLiteral("cafe")), unit(1, QStringLiteral("hotel"))};
    // With two units of number 1, the first one is used.
    EXPECT_EQ(PlaceLookups::place(scene, twice, LaunchOptions{}), Place::cafe);
}

TEST(FocusedFill, CoversTheFrameAroundTheFocus)
{
    struct Case {
        const char* name;
        QSizeF frame;
        QPointF focus;
        QRectF expected;
    };
    // FocusedFill scales the 1.6 picture to cover the frame, puts the focus point at the frame's
    // centre, then clamps so the picture still covers the frame. For a wide frame 400×100 with
    // focus y 0.9: 50 − 0.9×250 = −175, clamped to 100 − 250 = −150. For a tall frame 100×400 with
    // focus x 0.25: 50 − 0.25×640 = −110; at x 1 it is −590, clamped to −540.
    const Case cases[] = {
        // 1.6 picture in a 400 × 100 frame: scaled to the width (400 × 250).
        {"wide frame, centred focus", {400, 100}, {0.5, 0.5}, {0, -75, 400, 250}},
        {"wide frame, low focus", {400, 100}, {0.5, 0.9}, {0, -150, 400, 250}},
        {"top left focus", {400, 100}, {0, 0}, {0, 0, 400, 250}},
        {"bottom right focus", {400, 100}, {1, 1}, {0, -150, 400, 250}},
        // Tall frame 100 × 400: scaled to the height (640 × 400), moved sideways.
        {"tall frame", {100, 400}, {0.25, 0.5}, {-110, 0, 640, 400}},
        {"tall frame, right edge", {100, 400}, {1, 0.5}, {-540, 0, 640, 400}},
        {"same shape", {160, 100}, {0.3, 0.8}, {0, 0, 160, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the wide picture's aspect.
        EXPECT_EQ(FocusedFill::imageRect(c.frame, Places::wideAspect, c.focus), c.expected);
    }
}

}
