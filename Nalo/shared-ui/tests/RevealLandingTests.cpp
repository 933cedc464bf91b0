/*
 * Tests RevealLanding, which picks where to scroll so that a revealed target shows. land weighs
 * the target frame against a kept block and the settings. It returns a scroll, given as a frame id
 * with an anchor, or a spare height to add first. topAnchor and bottomAnchor turn a frame into
 * anchors for the viewport, and lineFit moves an offset off a cut row. offset turns an anchor back
 * into a scroll position inside the scrollable range.
 */
#include "RevealLanding.h"

#include <gtest/gtest.h>

namespace {

using RevealLanding::Layout;
using RevealLanding::Outcome;
using RevealLanding::Scroll;
using RevealLanding::Settings;
using Kind = RevealLanding::Outcome::Kind;

// A 300-wide block from top to bottom, in content coordinates.
QRectF block(double top, double bottom)
{
    return QRectF(0, top, 300, bottom - top);
}

// Default settings target "result" and keep "prompt"; edit may change any other field.
Settings settings(std::function<void(Settings&)> edit = {})
{
    Settings s;
    s.target = QStringLiteral("result");
    s.keep = QStringLiteral("prompt");
    if (edit) edit(s);
    return s;
}

// A 600-point viewport (room 566) over tall content unless a case says otherwise.
Layout layout(QHash<QString, QRectF> frames, QList<QRectF> rows = {}, double content = 3000, double spare = 0)
{
    // Frames map ids to blocks, rows feed lineFit, content is the content height, and spare is
    // extra height already in force.
    return {std::move(frames), std::move(rows), content, 600, spare};
}

struct Case {
    const char* name;
    Settings settings;
    Layout layout;
    Outcome expected;
};

class RevealLand : public ::testing::TestWithParam<Case> {};

// Each case runs land and compares the outcome. Anchors follow 1 − 22/d at the foot and 12/d at
// the top, where d is 600 minus the block's height. A 190-point result gives 1 − 22/410, and a
// 700-point one gives 12/−100.
TEST_P(RevealLand, ChoosesTheScroll)
{
    const Case& c = GetParam();
    const Outcome outcome = RevealLanding::land(c.settings, c.layout);
    EXPECT_EQ(outcome.kind, c.expected.kind);
    EXPECT_EQ(outcome.scroll.id, c.expected.scroll.id);
    EXPECT_NEAR(outcome.scroll.anchorY, c.expected.scroll.anchorY, 1e-9);
    EXPECT_NEAR(outcome.spare, c.expected.spare, 1e-9);
}

const QString result = QStringLiteral("result");
const QString prompt = QStringLiteral("prompt");
const QString stepKeep = QStringLiteral("step.keep");

// Keep and target spanning 100 to 600 fit the 566-point room together, so the result lands at its
// foot. For the step keep, its last 96 points from 304, with the target ending at 820, span 516
// and fit, so the target lands. With the target ending at 900 they span 596, and the keep lands at
// its top. The line-fit cases move the foot offset 1000 − (500 − 22) = 522 to 548 and restate the
// anchor as (1000 − 548)/500. Short content of 1000 then needs a spare of 28 for offset 428.
INSTANTIATE_TEST_SUITE_P(
    Rule, RevealLand,
    ::testing::Values(Case{"NoFrameDoesNothing", settings(), layout({}), {}},
                      Case{"ZeroHeightDoesNothing", settings(), layout({{result, block(300, 300)}}), {}},
                      Case{"WithinFirstScreenRestsAtTop",
                           settings([](Settings& s) { s.restsAtTop = true; }),
                           layout({{result, block(100, 578.5)}}),
                           {Kind::scroll, {QStringLiteral("step.top"), 0}, 0}},
                      Case{"BelowFirstScreenLandsAtFoot",
                           settings([](Settings& s) { s.restsAtTop = true; }),
                           layout({{result, block(400, 590)}}),
                           {Kind::scroll, {result, 1 - 22.0 / 410}, 0}},
                      Case{"TallTargetAloneLandsAtTop",
                           settings(),
                           layout({{result, block(1000, 1700)}}),
                           {Kind::scroll, {result, 12.0 / -100}, 0}},
                      Case{"TargetOfExactlyTheRoomLandsAtFoot",
                           settings(),
                           layout({{result, block(1000, 1566)}}),
                           {Kind::scroll, {result, 1 - 22.0 / 34}, 0}},
                      Case{"KeepAndTargetFitTogether",
                           settings(),
                           layout({{prompt, block(100, 300)}, {result, block(320, 600)}}),
                           {Kind::scroll, {result, 1 - 22.0 / 320}, 0}},
                      Case{"KeepWithFirst44PointsLandsKeepAtTop",
                           settings(),
                           layout({{prompt, block(100, 400)}, {result, block(420, 820)}}),
                           {Kind::scroll, {prompt, 12.0 / 300}, 0}},
                      Case{"StepKeepWithItsLast96PointsLandsTargetAtFoot",
                           settings([](Settings& s) { s.keep = QStringLiteral("step.keep"); }),
                           layout({{stepKeep, block(100, 400)}, {result, block(420, 820)}}),
                           {Kind::scroll, {result, 1 - 22.0 / 200}, 0}},
                      Case{"StepKeepTargetTooTallForTheTailLandsKeep",
                           settings([](Settings& s) { s.keep = QStringLiteral("step.keep"); }),
                           layout({{stepKeep, block(100, 400)}, {result, block(420, 900)}}),
                           {Kind::scroll, {stepKeep, 12.0 / 300}, 0}},
                      Case{"KeepTooFarAboveLandsTargetAlone",
                           settings(),
                           layout({{prompt, block(100, 200)}, {result, block(700, 800)}}),
                           {Kind::scroll, {result, 1 - 22.0 / 500}, 0}},
                      Case{"WholeButSetsTheReach",
                           settings([](Settings& s) { s.wholeBut = 50; }),
                           layout({{prompt, block(100, 200)}, {result, block(500, 800)}}),
                           {Kind::scroll, {result, 1 - 22.0 / 300}, 0}},
                      Case{"KeepsTopWheneverReachFits",
                           settings([](Settings& s) { s.keepsTop = true; }),
                           layout({{prompt, block(100, 200)}, {result, block(220, 300)}}),
                           {Kind::scroll, {prompt, 12.0 / 500}, 0}},
                      Case{"LandsFootUsesTheBottomEvenWhenTall",
                           settings([](Settings& s) { s.landsFoot = true; }),
                           layout({{prompt, block(100, 200)}, {result, block(1000, 1700)}}),
                           {Kind::scroll, {result, 1 - 22.0 / -100}, 0}},
                      Case{"TallTargetLandsOnItsInnerBlock",
                           settings([](Settings& s) { s.inner = QStringLiteral("answer"); }),
                           layout({{result, block(1000, 1700)}, {QStringLiteral("answer"), block(1500, 1540)}}),
                           {Kind::scroll, {QStringLiteral("answer"), 1 - 22.0 / 560}, 0}},
                      Case{"HiddenEndKeepsTheTarget",
                           settings(
                               [](Settings& s) {
                                   // With wholeBut 200, the 500-point result itself lands at its
                                   // foot (d is 100) rather than its inner answer.
                                   s.inner = QStringLiteral("answer");
                                   s.wholeBut = 200;
                               }),
                           layout({{result, block(1000, 1500)}, {QStringLiteral("answer"), block(1400, 1440)}}),
                           {Kind::scroll, {result, 1 - 22.0 / 100}, 0}},
                      Case{"AlmostViewportHighSkipsTheLineFit",
                           settings(),
                           layout({{result, block(1000, 1599.5)}}, {block(998, 1018)}),
                           {Kind::scroll, {result, 0}, 0}},
                      Case{"CutLineMovesToTheNextCleanTop",
                           settings(),
                           layout({{result, block(1000, 1100)}},
                                  {block(500, 520), block(520, 540), block(560, 580), block(580, 600)}),
                           {Kind::scroll, {result, (1000.0 - 548) / 500}, 0}},
                      Case{"ShortContentGetsSpareForTheFittedLine",
                           settings(),
                           layout({{result, block(900, 980)}}, {block(405, 425), block(440, 460)}, 1000),
                           {Kind::spareThenScroll, {result, (900.0 - 428) / 520}, 28}},
                      Case{"SpareAlreadyInForceScrollsNow",
                           settings(),
                           layout({{result, block(900, 980)}}, {block(405, 425), block(440, 460)}, 1000, 28.4),
                           {Kind::scroll, {result, (900.0 - 428) / 520}, 0}},
                      Case{"SpareNoLongerNeededIsTakenAway",
                           settings(),
                           layout({{result, block(900, 980)}}, {}, 1000, 40),
                           {Kind::spareThenScroll, {result, 1 - 22.0 / 520}, 0}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Within a point of the viewport, both anchors are the plain 0 and 1. Beyond that, the top anchor
// stays 12/d even when negative, the plain bottom stays 1, and the foot form becomes 1 + 22/|d|.
TEST(RevealLanding, AnchorsNearAFullViewport)
{
    struct Case {
        double height;
        double top;
        double bottom;
        double foot;
    };
    // d = viewport (600) - height.
    const Case cases[] = {
        {500, 12.0 / 100, 1 - 22.0 / 100, 1 - 22.0 / 100},  // d 100
        {599.5, 0, 1, 1},                                   // |d| < 1: plain anchors
        {600.5, 0, 1, 1},
        {601, 12.0 / -1, 1, 1 + 22.0},  // d -1: top counts |d|, foot too
        {700, 12.0 / -100, 1, 1 + 22.0 / 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_DOUBLE_EQ(RevealLanding::topAnchor(block(0, c.height), 600), c.top);
        EXPECT_DOUBLE_EQ(RevealLanding::bottomAnchor(block(0, c.height), 600, false), c.bottom);
        EXPECT_DOUBLE_EQ(RevealLanding::bottomAnchor(block(0, c.height), 600, true), c.foot);
    }
}

// The cut at 522 moves on to 548, before the next paragraph. A cap below the move keeps the
// offset, and a result within half a point of the cap becomes the cap. When every candidate cuts,
// or the rows are only half a point high, the offset is unchanged.
TEST(RevealLanding, LineFit)
{
    struct Case {
        const char* name;
        double offset;
        double cap;
        QList<QRectF> rows;
        double expected;
    };
    const QList<QRectF> paragraphs{block(500, 520), block(520, 540), block(560, 580), block(580, 600)};
    const Case cases[] = {
        {"no rows", 100, 900, {}, 100},
        {"nothing cut", 100, 900, paragraphs, 100},
        {"row just clear above the band", 513.5, 900, {block(500, 520)}, 513.5},
        {"cut moves to the next paragraph's top", 522, 900, paragraphs, 548},
        {"capped", 522, 540, paragraphs, 522},
        {"within half a point of the cap", 522, 547.6, paragraphs, 547.6},
        {"every candidate cuts", 522, 900, {block(520, 540), block(540, 560)}, 522},
        {"thin rows ignored", 522, 900, {block(525, 525.5)}, 522},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(RevealLanding::lineFit(c.offset, c.cap, c.rows), c.expected);
    }
}

// The offset is top − anchor×d: 900 − (520 − 22) = 402. Content of 1000 in a 600 viewport scrolls
// to 400 at most, so the result is 400, and a spare of 28 lets 402 through. An id with no frame
// gives nullopt.
TEST(RevealLanding, OffsetStaysInTheScrollableRange)
{
    Layout l = layout({{result, block(900, 980)}, {QStringLiteral("step.top"), block(0, 10)}}, {}, 1000, 0);
    EXPECT_EQ(RevealLanding::offset({result, 1 - 22.0 / 520}, l), 400);  // wants 402
    l.spare = 28;
    EXPECT_DOUBLE_EQ(*RevealLanding::offset({result, 1 - 22.0 / 520}, l), 402);
    EXPECT_EQ(RevealLanding::offset({QStringLiteral("step.top"), 0}, l), 0);
    EXPECT_EQ(RevealLanding::offset({QStringLiteral("gone"), 0}, l), std::nullopt);
}

}
