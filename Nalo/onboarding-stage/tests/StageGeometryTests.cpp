/*
 * Tests StageCurves and the pure StageGeometry and StageTexts functions. Each test builds
 * snapshots with hand-set mark ages, then checks placements, layers, timings and texts. Ages are
 * often picked just below and just above a threshold, so a single pair of asserts pins the moment
 * something appears, takes clicks or leaves. The helper at() builds the snapshot, and row() builds
 * synthetic tile rows, so the expected numbers do not depend on real text layout.
 */
#include "StageCurves.h"
#include "StageGeometry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace StageCurves;
using Beat = OnboardingFlow::Beat;
using M = StageMark;

namespace {

// A snapshot at a moment: each listed mark is that many seconds old.
StageSnapshot at(std::initializer_list<std::pair<M, double>> ages, Beat beat = Beat::name, bool reduce = false,
                 bool mac = true)
{
    // Every mark not in the list keeps the absent age that StageSnapshot fills in, so has()
    // reports it missing and the curves stay at their start.
    StageSnapshot s;
    for (const auto& [mark, age] : ages)
        s.ages[size_t(mark)] = age;
    s.beat = beat;
    s.reduce = reduce;
    s.mac = mac;
    return s;
}

// A row of `n` tiles 100 wide, 20 apart, centred on the 1000-point canvas.
OnboardingTileRow row(qint64 n, double height, double scale = 1)
{
    OnboardingTileRow r;
    const double width = 100 * scale;
    const double gap = 20 * scale;
    // With 3 tiles at scale 1, total is 3·100 + 2·20 = 340, so xs are 330, 450 and 570. At scale
    // 0.7, widths are 70, gaps are 14 and total is 238, so xs are 381, 465 and 549.
    const double total = double(n) * width + double(n - 1) * gap;
    for (qint64 k = 0; k < n; ++k) {
        r.xs.append(500 - total / 2 + double(k) * (width + gap));
        r.widths.append(width);
    }
    r.gap = gap;
    r.height = height * scale;
    // Font size and height scale with the row, so a shrunk row is the full row scaled about the
    // canvas centre.
    r.fontSize = 34 * scale;
    r.scale = scale;
    return r;
}

}

TEST(StageCurves, SpringOvershootsAndSettles)
{
    // With these arguments the spring passes 0.834 at 0.3 s and overshoots to 1.024 at 0.5 s. It
    // is back at 1 by 1 s, and it returns 0 at or before 0.
    EXPECT_NEAR(spring(0.3, 1.3, 0.74, false), 0.834, 0.002);
    EXPECT_NEAR(spring(0.5, 1.3, 0.74, false), 1.024, 0.002);
    EXPECT_NEAR(spring(1.0, 1.3, 0.74, false), 1.000, 0.002);
    EXPECT_EQ(spring(0, 1.3, 0.74, false), 0);
    EXPECT_EQ(spring(-1000, 1.3, 0.74, false), 0);
    // Reduce Motion: a step, no overshoot.
    EXPECT_EQ(spring(0, 1.3, 0.74, true), 0);
    // Under Reduce Motion, any positive time jumps straight to 1.
    EXPECT_EQ(spring(0.001, 1.3, 0.74, true), 1);
    EXPECT_EQ(spring(0.5, 1.3, 0.74, true), 1);
}

TEST(StageCurves, EasesFadesAndSteps)
{
    EXPECT_EQ(clamp(-3), 0);
    EXPECT_EQ(clamp(3), 1);
    // The expected numbers match a cubic ease-out 1 − (1 − t)³, a cubic ease-in-out, and a cubic
    // fade (1 − t)³, which gives 0.5³ = 0.125.
    EXPECT_DOUBLE_EQ(easeOut(0.5), 0.875);
    EXPECT_DOUBLE_EQ(easeInOut(0.25), 0.0625);
    EXPECT_DOUBLE_EQ(easeInOut(0.5), 0.5);
    EXPECT_DOUBLE_EQ(easeInOut(0.75), 0.9375);
    EXPECT_DOUBLE_EQ(fade(0), 1);
    EXPECT_DOUBLE_EQ(fade(0.5), 0.125);
    EXPECT_DOUBLE_EQ(fade(1), 0);
    EXPECT_EQ(step(0), 0);
    // step turns to 1 for any positive input, however small.
    EXPECT_EQ(step(1e-9), 1);
    // A missing mark keeps every curve at its start.
    EXPECT_EQ(easeOut(clamp(absent)), 0);
    EXPECT_EQ(fade(clamp(absent)), 1);
}

struct LayerCase {
    const char* name;
    std::initializer_list<std::pair<M, double>> ages;
    StageLayers expected;
};

TEST(StageLayerTable, EachLayerExistsByItsMarks)
{
    // Skip is always false in this table because it depends on the design and canSkip. It is
    // checked separately below.
    const auto layers = [](bool title, bool promise, bool partner, bool coffee, bool hear, bool closing, bool consent) {
        return StageLayers{title, promise, partner, coffee, hear, closing, consent, false};
    };
    // The ages around each threshold pin the timings. The title leaves 0.8 s after promise, and
    // the partner arrives between 0.81 and 1.01 s. The promise leaves 1 s after hearHer, and
    // consent lasts 0.6 s past micDone. The partner goes 1 s after hear, and coffee and hear go
    // 0.6 s after close.
    const LayerCase cases[] = {
        {"title only", {{M::appear, 3}, {M::name, 3}}, layers(true, false, false, false, false, false, false)},
        {"title leaving", {{M::promise, 0.79}}, layers(true, true, false, false, false, false, false)},
        {"title gone", {{M::promise, 0.81}}, layers(false, true, false, false, false, false, false)},
        {"partner in", {{M::promise, 1.01}}, layers(false, true, true, false, false, false, false)},
        {"promise leaving",
         {{M::promise, 9}, {M::hearHer, 0.99}},
         layers(false, true, true, false, false, false, false)},
        {"promise gone", {{M::promise, 9}, {M::hearHer, 1.01}}, layers(false, false, true, false, false, false, false)},
        {"consent up",
         {{M::promise, 9}, {M::hearHer, 5}, {M::mic, 0.1}},
         layers(false, false, true, false, false, false, true)},
        {"consent leaving",
         {{M::promise, 9}, {M::hearHer, 5}, {M::mic, 3}, {M::micDone, 0.59}},
         layers(false, false, true, false, false, false, true)},
        {"consent gone",
         {{M::promise, 9}, {M::hearHer, 5}, {M::mic, 3}, {M::micDone, 0.61}},
         layers(false, false, true, false, false, false, false)},
        {"coffee",
         {{M::promise, 40}, {M::hearHer, 30}, {M::coffee, 1}},
         layers(false, false, true, true, false, false, false)},
        {"hear",
         {{M::promise, 40}, {M::hearHer, 30}, {M::coffee, 9}, {M::hear, 0.5}},
         layers(false, false, true, true, true, false, false)},
        {"partner gone",
         {{M::promise, 40}, {M::hearHer, 30}, {M::coffee, 9}, {M::hear, 1.01}},
         layers(false, false, false, true, true, false, false)},
        {"closing, coffee and hear leaving",
         {{M::promise, 40}, {M::hearHer, 30}, {M::coffee, 19}, {M::hear, 9}, {M::close, 0.59}},
         layers(false, false, false, true, true, true, false)},
        {"closing alone",
         {{M::promise, 40}, {M::hearHer, 30}, {M::coffee, 19}, {M::hear, 9}, {M::close, 0.61}},
         layers(false, false, false, false, false, true, false)},
    };
    for (const LayerCase& c : cases)
        EXPECT_EQ(StageGeometry::layers(at(c.ages)), c.expected) << c.name;

    // The narrow Skip follows the flow's canSkip; the wide stage never shows it.
    StageSnapshot narrow = at({{M::promise, 2}}, Beat::promise, false, false);
    // canSkip alone is not enough: on the wide design the Skip layer stays off even when the flow
    // allows skipping.
    narrow.canSkip = true;
    EXPECT_TRUE(StageGeometry::layers(narrow).skip);
    narrow.mac = true;
    EXPECT_FALSE(StageGeometry::layers(narrow).skip);
}

TEST(StageTitle, BeginTakesClicksOnlyAfterSixSecondsOnTheTitleBeat)
{
    // Begin ignores clicks for the first 6 s after appear, even though it may already be visible.
    EXPECT_FALSE(StageGeometry::begin(at({{M::appear, 5.9}})).hits);
    EXPECT_TRUE(StageGeometry::begin(at({{M::appear, 6.1}})).hits);
    // After leaving the name beat the fading button is still drawn but takes no clicks.
    const Placement leaving = StageGeometry::begin(at({{M::appear, 9}, {M::promise, 0.2}}, Beat::promise));
    // After the beat moves past name, the button keeps fading out but takes no clicks.
    EXPECT_TRUE(leaving.present);
    EXPECT_GT(leaving.opacity, 0);
    EXPECT_FALSE(leaving.hits);
    // Settled on the wide and the narrow design.
    const Placement wide = StageGeometry::begin(at({{M::appear, 20}}));
    EXPECT_NEAR(wide.x, 360, 1e-9);
    EXPECT_NEAR(wide.y, 548, 0.01);
    EXPECT_NEAR(wide.opacity, 1, 0.01);
    const Placement narrow = StageGeometry::begin(at({{M::appear, 20}}, Beat::name, false, false));
    // The narrow design settles Begin at a different spot from the wide one: x 24, y 744.
    EXPECT_EQ(narrow.x, 24);
    EXPECT_NEAR(narrow.y, 744, 0.01);
    // The tagline rises at 5.8 s; with Reduce Motion it fades in place.
    EXPECT_EQ(StageGeometry::tagline(at({{M::appear, 5.7}})).opacity, 0);
    const Placement reduced = StageGeometry::tagline(at({{M::appear, 5.95}}, Beat::name, true));
    // At 5.95 s the reduced tagline is 0.15 s into its fade and half visible, and it already
    // stands at its resting y of 372.
    EXPECT_NEAR(reduced.opacity, 0.5, 1e-9);
    EXPECT_NEAR(reduced.y, 372, 1e-9);
}

TEST(StagePromise, TopRestsSixPointsAboveTheWallWithinItsLimits)
{
    // The promise height is 90, so the top is wall − 90 − 6, clamped to the range 64 to 150. A
    // wall of 200 gives 104. A wall of 300 would give 204, which is capped at 150. A wall of 100
    // would give 4, which is raised to 64.
    const std::pair<double, double> cases[] = {{300, 150}, {200, 104}, {100, 64}};
    for (const auto& [wall, top] : cases) {
        StageSnapshot s = at({{M::promise, 10}}, Beat::promise);
        s.wall = wall;
        s.heights.insert(QStringLiteral("promise"), 90);
        EXPECT_NEAR(StageGeometry::promise(s).y, top, 1e-6) << wall;
    }
    // Without a photograph, at 150; before its height is known, the fallback of 116.
    EXPECT_NEAR(StageGeometry::promise(at({{M::promise, 10}})).y, 150, 1e-6);
    StageSnapshot unmeasured = at({{M::promise, 10}});
    unmeasured.wall = 240;
    // With no measured height the fallback of 116 applies: 240 − 116 − 6 = 118.
    EXPECT_NEAR(StageGeometry::promise(unmeasured).y, 118, 1e-6);
}

TEST(StagePartnerCard, TravelsBetweenItsPlacesBeatByBeat)
{
    struct Case {
        const char* name;
        std::initializer_list<std::pair<M, double>> ages;
        Beat beat;
        double x, y, saturation;
    };
    // Each case lets the travel finish, with marks 10 s or more old, and checks the resting place.
    // Only the order beat greys the card, to saturation 0.45.
    const Case cases[] = {
        {"enters on the right", {{M::promise, 20}}, Beat::promise, 500, 392, 1},
        {"centre while she speaks", {{M::promise, 30}, {M::hearHer, 10}}, Beat::hearHer, 280, 250, 1},
        {"top for the consent card",
         {{M::promise, 30}, {M::hearHer, 20}, {M::cardTop, 10}},
         Beat::microphone,
         280,
         84,
         1},
        {"top left, greyed, while the learner orders",
         {{M::promise, 30}, {M::hearHer, 20}, {M::cardTop, 10}, {M::yourOrder, 10}},
         Beat::yourOrder,
         56,
         84,
         0.45},
        {"back while she asks",
         {{M::promise, 40}, {M::hearHer, 30}, {M::cardTop, 20}, {M::yourOrder, 20}, {M::sheAsks, 10}},
         Beat::sheAsks,
         280,
         84,
         1},
    };
    for (const Case& c : cases) {
        const Placement p = StageGeometry::partnerCard(at(c.ages, c.beat));
        EXPECT_NEAR(p.x, c.x, 0.01) << c.name;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.name;
        EXPECT_NEAR(p.saturation, c.saturation, 1e-9) << c.name;
    }
    // However long the promise lasts, the card waits on the right until she speaks.
    EXPECT_NEAR(StageGeometry::partnerCard(at({{M::promise, 300}})).y, 392, 1e-9);
    // The wide card fades while the consent card is up and comes back after it.
    const auto mic = [](double done) {
        return StageGeometry::partnerCard(
            at({{M::promise, 30}, {M::hearHer, 20}, {M::cardTop, 10}, {M::mic, 10}, {M::micDone, done}},
               Beat::microphone));
    };
    // Without micDone the wide card is hidden behind consent. At 0.2 s after micDone its opacity
    // equals 1 − fade(0.5), which fits a return over 0.4 s.
    EXPECT_NEAR(mic(absent).opacity, 0, 1e-9);
    EXPECT_NEAR(mic(0.2).opacity, 1 - fade(0.5), 1e-9);
    EXPECT_NEAR(mic(5).opacity, 1, 1e-9);
    // The narrow card rises from (20, 484) to (20, 262) and then to (20, 112), never fading for the card.
    StageSnapshot narrow = at({{M::promise, 20}, {M::hearHer, 10}, {M::mic, 1}}, Beat::hearHer, false, false);
    // On the narrow design, a mic mark 1 s old leaves the card at the middle stop, 262, at full
    // opacity.
    EXPECT_NEAR(StageGeometry::partnerCard(narrow).y, 262, 0.01);
    EXPECT_NEAR(StageGeometry::partnerCard(narrow).opacity, 1, 1e-9);
}

TEST(StageRows, PositionFunctionsFallBackUntilHeightsAreKnown)
{
    StageSnapshot wide = at({}, Beat::yourOrder);
    // Before any height is measured, the order card and tile row use their fallback tops: 84 and
    // 330 wide, 372 and 540 narrow.
    EXPECT_EQ(StageGeometry::lineCardTop(wide, 0), 84);
    EXPECT_EQ(StageGeometry::tileRowTop(wide, 0), 330);
    wide.heights.insert(QStringLiteral("yours.0"), 260);
    // Once the learner's card height is known, the tile row moves from its fallback to a top
    // computed from that height.
    EXPECT_EQ(StageGeometry::tileRowTop(wide, 0), 360);
    wide.heights.insert(QStringLiteral("her.1.false"), 280);
    EXPECT_EQ(StageGeometry::youSaidTop(wide), 378);

    StageSnapshot narrow = at({}, Beat::yourOrder, false, false);
    EXPECT_EQ(StageGeometry::lineCardTop(narrow, 0), 372);
    EXPECT_EQ(StageGeometry::tileRowTop(narrow, 0), 540);
    narrow.heights.insert(QStringLiteral("her.0.true"), 100);
    narrow.heights.insert(QStringLiteral("yours.0"), 150);
    // On narrow, the learner's card sits under the partner card, so measuring the partner's height
    // moves it from 372 up to 222. The tiles follow it to 382.
    EXPECT_EQ(StageGeometry::lineCardTop(narrow, 0), 222);
    EXPECT_EQ(StageGeometry::tileRowTop(narrow, 0), 382);

    // The hint stands under the tiles once the beat has them.
    EXPECT_EQ(StageGeometry::hintTop(wide), 360);
    wide.orderWords = 3;
    // Setting orderWords makes the beat count as having tiles, which pushes the hint below the
    // tile row, from 360 to 442.
    EXPECT_EQ(StageGeometry::hintTop(wide), 442);
}

TEST(StageTiles, FlyOutOfTheButtonAndLand)
{
    StageSnapshot s = at({}, Beat::yourOrder);
    const OnboardingTileRow full = row(3, 72);
    const OnboardingTileRow small = row(3, 72, 0.7);
    // The fields are k 0, n 3, the full and small rows, t 0, rowY 330, shrink 0, off false and
    // fade 1.
    StageGeometry::TileFlight f{0, 3, &full, &small, 0, 330, 0, false, 1};

    f.t = -0.1;  // before its start: invisible
    EXPECT_EQ(StageGeometry::flyingTile(s, f).opacity, 0);
    f.t = 0.001;  // starts centred on the hold button, small
    TilePlacement start = StageGeometry::flyingTile(s, f);
    // The tile is 100 × 72, so adding half its size gives its centre. That centre starts at (500,
    // 556), the hold button's centre.
    EXPECT_NEAR(start.x + 50, 500, 0.5);
    EXPECT_NEAR(start.y + 36, 556, 0.5);
    EXPECT_NEAR(start.scaleX, 0.42, 0.01);
    EXPECT_NEAR(start.rotation, 7, 0.05);  // the fan opens to the left for the first tile
    f.t = 0.25;                            // mid flight: above the straight path, flashing up
    const TilePlacement mid = StageGeometry::flyingTile(s, f);
    // The bound is the y the tile would have on a straight spring path from 520 down to the row at
    // 330. Being above it shows that the flight arcs upward.
    EXPECT_LT(mid.y, 330 + (556 - 36 - 330) * (1 - spring(0.25, 1.45, 0.7, false)));
    f.t = 10;  // landed
    const TilePlacement landed = StageGeometry::flyingTile(s, f);
    EXPECT_NEAR(landed.x, full.xs[0], 0.01);
    EXPECT_NEAR(landed.y, 330, 0.01);
    EXPECT_NEAR(landed.scaleX, 1, 1e-3);
    EXPECT_NEAR(landed.rotation, 0, 1e-3);
    EXPECT_NEAR(landed.opacity, 1, 1e-9);
    EXPECT_NEAR(landed.flash, 0, 1e-9);
    // Heard differently: the tilt stays.
    f.off = true;
    // A tile heard differently keeps a 6° tilt after landing instead of settling to 0.
    EXPECT_EQ(StageGeometry::flyingTile(s, f).rotation, 6);
    // Reduce Motion: in place, no tilt, no flash; tile k starts k·0.06 s in.
    s.reduce = true;
    f.k = 2;
    // Tile 2 starts at 2 · 0.06 = 0.12 s. Being half visible 0.06 s later fits a 0.12 s fade in
    // place.
    f.t = 0.12 + 0.06;
    const TilePlacement reduced = StageGeometry::flyingTile(s, f);
    EXPECT_EQ(reduced.x, full.xs[2]);
    EXPECT_EQ(reduced.y, 330);
    EXPECT_EQ(reduced.rotation, 0);
    EXPECT_EQ(reduced.flash, 0);
    EXPECT_NEAR(reduced.opacity, 0.5, 1e-9);
    // Shrunk under "You said": each tile's centre moves to its centre in the small row.
    s.reduce = false;
    f.k = 0;
    f.off = false;
    f.t = 10;
    f.shrink = 1;
    const TilePlacement shrunk = StageGeometry::flyingTile(s, f);
    // The scale stays about the tile's centre. The small row's tile 0 is centred at 381 + 35 =
    // 416, so the 100-wide frame's x is 366 at scale 0.7.
    EXPECT_NEAR(shrunk.x + 50, small.xs[0] + small.widths[0] / 2, 0.01);
    EXPECT_NEAR(shrunk.scaleX, 0.7, 1e-3);
}

TEST(StageTiles, OnlyAsManyTilesAsWordsAndLayoutHave)
{
    StageSnapshot s = at({{M::tiles1, 9}}, Beat::yourOrder);
    s.orderRow = row(3, 72);
    s.orderSmall = row(3, 72, 0.7);
    s.orderWords = 5;
    // The count is the smaller of the words and the laid-out tiles. Five words with three laid-out
    // tiles give three tiles, and two words give two.
    EXPECT_EQ(StageGeometry::orderTiles(s).size(), 3);
    s.orderWords = 2;
    EXPECT_EQ(StageGeometry::orderTiles(s).size(), 2);
    // offWords holds word indices, so index 1 marks the second tile as off and tilts it.
    s.offWords = {1};
    const auto tiles = StageGeometry::orderTiles(s);
    EXPECT_FALSE(tiles[0].off);
    EXPECT_TRUE(tiles[1].off);
    EXPECT_EQ(tiles[1].rotation, 6);
    // Gone half a second into the answer beat.
    s.ages[size_t(M::yourAnswer)] = 0.51;
    EXPECT_TRUE(StageGeometry::orderTiles(s).isEmpty());
}

TEST(StageBadge, PopsInAsTheLastTileLands)
{
    StageSnapshot s = at({}, Beat::yourOrder);
    s.outcome = SpeechOutcome::Kind::understood;
    s.orderWords = 3;
    // settle(3) is 1.51 s with motion and 0.48 s under Reduce Motion. It is the time by which the
    // last of n tiles has landed.
    EXPECT_NEAR(StageGeometry::settle(3, false), 1.51, 1e-9);
    EXPECT_NEAR(StageGeometry::settle(3, true), 0.48, 1e-9);
    s.ages[size_t(M::tiles1)] = 1.50;
    // The badge stays hidden at or before the settle time and shows just after it.
    EXPECT_EQ(StageGeometry::badge(s).opacity, 0);
    s.ages[size_t(M::tiles1)] = 1.60;
    EXPECT_GT(StageGeometry::badge(s).opacity, 0);
    s.reduce = true;
    s.ages[size_t(M::tiles1)] = 0.47;
    EXPECT_EQ(StageGeometry::badge(s).opacity, 0);
    s.ages[size_t(M::tiles1)] = 0.63;
    // At 0.63 s under reduce, 0.15 s past the 0.48 s settle time, the badge is half visible.
    EXPECT_NEAR(StageGeometry::badge(s).opacity, 0.5, 1e-9);
    // A close take shows no badge.
    s.outcome = SpeechOutcome::Kind::close;
    // Only an understood outcome gets the badge. A close outcome makes it not present at all, not
    // merely transparent.
    EXPECT_FALSE(StageGeometry::badge(s).present);
}

TEST(StageCoffee, CupRestsOnTheSaucerOrStandsInTheMiddle)
{
    StageSnapshot s = at({{M::coffee, 30}}, Beat::coffee);
    Placement plain = StageGeometry::cup(s);
    // Without a cupRest, the cup stands at (400, 300) at full size and the counter light is drawn.
    EXPECT_NEAR(plain.x, 400, 1e-6);
    EXPECT_NEAR(plain.y, 300, 1e-6);
    EXPECT_EQ(plain.scaleX, 1);
    EXPECT_TRUE(StageGeometry::counterLight(s).present);
    s.cupRest = CupRest{{620, 540}, 0.8};
    const Placement rest = StageGeometry::cup(s);
    EXPECT_NEAR(rest.x, 520, 1e-6);
    // With a rest point of (620, 540) and scale 0.8, the cup's x is 620 − 100 = 520 and its y is
    // 540 − 100 − 78 · 0.8 = 377.6. The counter light is then dropped.
    EXPECT_NEAR(rest.y, 540 - 100 - 78 * 0.8, 1e-6);
    EXPECT_EQ(rest.scaleX, 0.8);
    EXPECT_FALSE(StageGeometry::counterLight(s).present);
    // Invisible for 2 s, then slides in from 680 to the right turning back from 4°.
    s.ages[size_t(M::coffee)] = 1.9;
    // For the first 2 s after coffee the cup is invisible. Just after that it is fully opaque,
    // entering from more than 600 to the right and still tilted over 3.5°.
    EXPECT_EQ(StageGeometry::cup(s).opacity, 0);
    s.ages[size_t(M::coffee)] = 2.05;
    const Placement entering = StageGeometry::cup(s);
    EXPECT_EQ(entering.opacity, 1);
    EXPECT_GT(entering.x, 520 + 600);
    EXPECT_GT(entering.rotation, 3.5);
    // To the top at half size when the hear-yourself beat begins.
    s.ages[size_t(M::coffee)] = 30;
    s.ages[size_t(M::hear)] = 5;
    // A hear mark overrides the resting place: the cup moves to (400, 64) at half scale.
    const Placement top = StageGeometry::cup(s);
    EXPECT_NEAR(top.x, 400, 1e-6);
    EXPECT_NEAR(top.y, 64, 1e-6);
    EXPECT_NEAR(top.scaleX, 0.5, 1e-9);
}

TEST(StageClosing, ButtonsTakeTheirTime)
{
    // Continue appears after 1.5 s of hear. Start appears after 2 s of close and rests at y 604.
    EXPECT_EQ(StageGeometry::continueButton(at({{M::hear, 1.5}})).opacity, 0);
    EXPECT_GT(StageGeometry::continueButton(at({{M::hear, 1.6}})).opacity, 0);
    EXPECT_EQ(StageGeometry::startButton(at({{M::close, 1.9}})).opacity, 0);
    EXPECT_GT(StageGeometry::startButton(at({{M::close, 2.0}})).opacity, 0);
    const Placement start = StageGeometry::startButton(at({{M::close, 30}}));
    EXPECT_NEAR(start.y, 604, 1e-6);
    // Chips 0.28 s apart from 0.8 s; with Reduce Motion in place over 0.3 s.
    EXPECT_EQ(StageGeometry::chip(at({{M::close, 1.08}}), 1).opacity, 0);
    // Under reduce, chip 1 at 1.23 s is 0.15 s into its 0.3 s fade, so it is half visible, with no
    // vertical offset.
    EXPECT_NEAR(StageGeometry::chip(at({{M::close, 1.23}}, Beat::howItContinues, true), 1).opacity, 0.5, 1e-9);
    EXPECT_EQ(StageGeometry::chip(at({{M::close, 1.23}}, Beat::howItContinues, true), 1).y, 0);
}

TEST(StageConsent, NarrowCardTightensOnSmallWindows)
{
    StageSnapshot s = at({{M::mic, 5}}, Beat::microphone, false, false);
    s.stageScale = 0.85;
    ConsentLayout small = StageGeometry::consent(s);
    // On the narrow design at stage scale 0.85, every padding is tightened from its full value.
    EXPECT_EQ(small.padTop, 18);
    EXPECT_EQ(small.padBottom, 14);
    EXPECT_EQ(small.promiseTop, 14);
    EXPECT_EQ(small.detailTop, 10);
    EXPECT_EQ(small.acceptTop, 18);
    s.stageScale = 1.0;
    const ConsentLayout full = StageGeometry::consent(s);
    // At scale 1 the narrow card's padBottom is 22 and its acceptTop is 26, not the struct
    // defaults of 16 and 24.
    EXPECT_EQ(full.padTop, 30);
    EXPECT_EQ(full.padBottom, 22);
    EXPECT_EQ(full.acceptTop, 26);
    // The wide card ignores the scale and drops into place.
    s.mac = true;
    s.stageScale = 0.5;
    const ConsentLayout wide = StageGeometry::consent(s);
    // The wide card keeps the default paddings whatever the stage scale. After 5 s it rests at y
    // 150, full size.
    EXPECT_EQ(wide.padTop, 30);
    EXPECT_EQ(wide.promiseTop, 18);
    EXPECT_NEAR(wide.card.y, 150, 1e-3);
    EXPECT_NEAR(wide.card.scaleX, 1, 1e-3);
}

TEST(StageHoldFace, RingsBreatheAtRestAndFollowTheVoice)
{
    struct Case {
        const char* name;
        double level;
        bool listening;
        double pulse;
        bool reduce;
        double outerScale, innerScale, innerWidth, innerStroke;
    };
    // At rest the pulse grows the rings: outer 1.2 to 1.3 and inner 0.97 to 1.05. While listening,
    // the level drives scale, width and stroke. Reduce keeps the ring scales at their rest values
    // but still lets width and stroke follow the voice.
    const Case cases[] = {
        {"rest, breath out", 0, false, 0, false, 1.2, 0.97, 1.5, 0.3},
        {"rest, breath in", 0, false, 1, false, 1.3, 1.05, 1.5, 0.3},
        {"listening, loud", 1, true, 0, false, 1.38, 1.22, 3, 0.72},
        {"listening, quiet", 0, true, 0, false, 1.18, 1.08, 1.5, 0.42},
        {"listening, reduced", 1, true, 0, true, 1.2, 0.97, 3, 0.72},
    };
    for (const Case& c : cases) {
        const HoldFace f = StageGeometry::holdFace(c.level, c.listening, c.pulse, c.reduce, false);
        EXPECT_NEAR(f.outerScale, c.outerScale, 1e-9) << c.name;
        EXPECT_NEAR(f.innerScale, c.innerScale, 1e-9) << c.name;
        EXPECT_NEAR(f.innerWidth, c.innerWidth, 1e-9) << c.name;
        EXPECT_NEAR(f.innerStroke, c.innerStroke, 1e-9) << c.name;
    }
    // The pulse peaks at 1 at 0.65 s on the clock and is always 0 under Reduce Motion.
    EXPECT_EQ(StageGeometry::pulse(0.65, true), 0);
    EXPECT_NEAR(StageGeometry::pulse(0.65, false), 1, 1e-9);
}

TEST(StageTexts, InstructionHintAndLabels)
{
    // Without a microphone the wording depends on the design, not on saidInHead.
    EXPECT_EQ(StageTexts::instruction(true, false, true),
              QStringLiteral("This computer has no microphone. Say it in your head."));
    EXPECT_EQ(StageTexts::instruction(true, true, false),
              QStringLiteral("No microphone was found. Say it in your head."));
    EXPECT_EQ(StageTexts::instructionSub(true, false, true), QStringLiteral("Listen to the line first."));
    EXPECT_EQ(StageTexts::instruction(false, true, true), QStringLiteral("Say it in your head, then reveal."));
    EXPECT_EQ(StageTexts::instruction(false, false, true), QStringLiteral("Hold Space, and order a hot coffee."));
    EXPECT_EQ(StageTexts::instructionSub(false, false, false), QStringLiteral("Listen, then hold and say it."));

    using K = SpeechOutcome::Kind;
    const QString name = QStringLiteral("Mika");
    // The hint takes the first non-empty source in order: note, then hint, then a close or
    // not-quite outcome naming the partner. Understood gives an empty string.
    EXPECT_EQ(StageTexts::hint(QStringLiteral("note"), QStringLiteral("hint"), K::close, name), QStringLiteral("note"));
    EXPECT_EQ(StageTexts::hint({}, QStringLiteral("hint"), K::close, name), QStringLiteral("hint"));
    EXPECT_EQ(StageTexts::hint({}, {}, K::close, name), QStringLiteral("Almost. Listen to Mika, then try again."));
    EXPECT_EQ(StageTexts::hint({}, {}, K::notQuite, name),
              QStringLiteral("Not quite. Listen to Mika, then try again."));
    EXPECT_EQ(StageTexts::hint({}, {}, K::understood, name), QString());

    // In the label, listening wins over everything. Ready tiles then give an empty label, and only
    // otherwise does holdBlocked choose "Listen first".
    EXPECT_EQ(StageTexts::holdLabel(true, true, true), QStringLiteral("Listening"));
    EXPECT_EQ(StageTexts::holdLabel(false, true, true), QString());
    EXPECT_EQ(StageTexts::holdLabel(false, false, true), QStringLiteral("Listen first"));
    EXPECT_EQ(StageTexts::holdLabel(false, false, false), QStringLiteral("Hold to talk"));

    EXPECT_EQ(StageTexts::takes(true), QStringLiteral("Kept in Review, as Your first words."));
    EXPECT_EQ(StageTexts::keepLabel(false), QStringLiteral("Keep"));
    EXPECT_EQ(StageTexts::keepHint(true), QStringLiteral("Removes them from Review"));
    EXPECT_EQ(StageTexts::hearTitle(false), QStringLiteral("Your first Japanese."));
}

TEST(StagePartnerLine, SlowReplayWriteOnAndFades)
{
    // The slow replay's speed mark written with its start: slow.
    StageSnapshot s = at({{M::l1, 2}, {M::l1SpeedS, 2}}, Beat::hearHer);
    EXPECT_TRUE(StageGeometry::partnerSlow(s, 0));
    EXPECT_FALSE(StageGeometry::partnerSlow(s, 1));
    // A natural replay after it: "l1" is newer.
    s.ages[size_t(M::l1)] = 1;
    EXPECT_FALSE(StageGeometry::partnerSlow(s, 0));

    // Writes on over the clip, stands written 0.6 s after it.
    PartnerLine line = StageGeometry::partnerLineState(at({{M::l1, 1}}, Beat::hearHer), 0, 2);
    ASSERT_TRUE(line.writeOn);
    EXPECT_DOUBLE_EQ(*line.writeOn, 0.5);
    EXPECT_EQ(line.translation, 0);
    // At 2.7 s, past the 2 s clip plus 0.6 s, the line stands written and writeOn is empty.
    EXPECT_FALSE(StageGeometry::partnerLineState(at({{M::l1, 2.7}}, Beat::hearHer), 0, 2).writeOn);
    // Without a recording the line is in within 0.1 s.
    EXPECT_DOUBLE_EQ(*StageGeometry::partnerLineState(at({{M::l1, 0.05}}, Beat::hearHer), 0, 0).writeOn, 0.5);
    // A line not started at all shows its translation; no mark, no write-on.
    line = StageGeometry::partnerLineState(at({}, Beat::promise), 0, 2);
    EXPECT_FALSE(line.writeOn);
    EXPECT_EQ(line.translation, 1);
    EXPECT_EQ(line.again, 0);
    EXPECT_FALSE(line.againHits);
    // Again comes in 0.2 s after the welcome ends, fully 0.6 s after; 40 % while holding.
    s = at({{M::l1, 5}, {M::l1End, 0.6}}, Beat::hearHer);
    line = StageGeometry::partnerLineState(s, 0, 2);
    EXPECT_NEAR(line.again, 1, 1e-9);
    EXPECT_TRUE(line.againHits);
    EXPECT_NEAR(line.translation, easeOut(clamp(0.3 / 0.45)), 1e-9);
    // While the learner is holding (the listening phase), Again drops to 40 % and takes no clicks.
    s.phase = SpeakingSession::PhaseKind::listening;
    line = StageGeometry::partnerLineState(s, 0, 2);
    EXPECT_NEAR(line.again, 0.4, 1e-9);
    EXPECT_FALSE(line.againHits);
    EXPECT_EQ(StageGeometry::partnerLineState(s, 1, 2).again, 0);
    EXPECT_EQ(StageTexts::partnerNote(Beat::hearHer, 0),
              QStringLiteral("Staff say this to everyone. You don\u2019t say it back."));
    EXPECT_EQ(StageTexts::partnerNote(Beat::hearHer, 1), QString());
}
