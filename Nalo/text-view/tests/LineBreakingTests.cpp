/*
 * Tests JapaneseTextLayout's line breaking and run placement. breakLines turns run widths into
 * lists of run indices per line, either greedily or balanced. It counts each run's right overhang
 * at a line end, keeps glued runs with the run before them, and adjusts short first and last
 * lines. placements then gives each run a line, an x offset and a scale for an alignment and
 * width, and mapPlacements pairs placements with geometries. The local breakLines wrapper passes
 * empty lists and zero for the arguments these tests do not vary, and run() builds a one-base
 * geometry whose optional reading reaches left of the origin.
 */
#include "JapaneseTextLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Lines = QList<QList<qint64>>;
using JapaneseTextLayout::Placement;
using JapaneseTextLayout::unlimited;

// Only widths, balance, glue, the first-line fix and right overhangs vary; the other layout
// arguments stay empty or zero.
Lines breakLines(const QList<qreal>& widths, qreal width, bool balanced = false, const QList<bool>& glue = {},
                 bool firstLineFix = true, const QList<qreal>& right = {})
{
    return JapaneseTextLayout::breakLines(widths, balanced, {}, right, glue, firstLineFix, 0, width);
}

// A run of the given width, with one reading reaching `left` before its origin.
JapaneseRunGeometry run(qreal width, qreal left = 0, qreal hang = 0)
{
    // The base spans the whole width. A reading box is added only when left is positive, so run(w)
    // has no overhang, and hang is stored as given.
    JapaneseRunGeometry g;
    g.width = width;
    g.bases.append({QStringLiteral("x"), 0, width, std::nullopt, 0, false});
    if (left > 0) g.readings.append({QStringLiteral("y"), -left, left, 9.0, 0, false});
    g.hang = hang;
    return g;
}

TEST(LineBreaking, GreedyFill)
{
    struct Case {
        const char* name;
        QList<qreal> widths;
        qreal width;
        Lines lines;
    };
    // A run wider than the line is never split or dropped; it gets a line of its own. An unlimited
    // width keeps everything on one line, and no runs give no lines.
    const Case cases[] = {
        {"fits", {30, 30, 30}, 100, {{0, 1, 2}}},
        {"breaks", {30, 30, 30}, 70, {{0, 1}, {2}}},
        {"wide run alone", {150}, 100, {{0}}},
        {"wide run between", {30, 150, 30}, 100, {{0}, {1}, {2}}},
        {"unlimited", {300, 300, 300}, unlimited, {{0, 1, 2}}},
        {"no runs", {}, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(breakLines(c.widths, c.width), c.lines);
    }
}

TEST(LineBreaking, RightOverhangOfTheLastRunCounts)
{
    // 50 + 40 = 90 fits 95, but the last run's right overhang of 6 makes 96, so run 1 breaks. An
    // overhang of 6 on run 0 does not count, because run 0 does not end the line.
    EXPECT_EQ(breakLines({50, 40}, 95, false, {}, true, {0, 6}), (Lines{{0}, {1}}));
    EXPECT_EQ(breakLines({50, 40}, 95, false, {}, true, {6, 0}), (Lines{{0, 1}}));
}

TEST(LineBreaking, ShortLastLineTakesTheLastBreakableRun)
{
    // Greedy filling gives {0, 1, 2} (90) and a lone 10. The short last line takes run 2, giving
    // 30 + 10.
    EXPECT_EQ(breakLines({30, 30, 30, 10}, 95), (Lines{{0, 1}, {2, 3}}));
    // A glued run is skipped: the runs from the last breakable one move down.
    EXPECT_EQ(breakLines({30, 30, 30, 10}, 95, false, {false, false, true, false}), (Lines{{0}, {1, 2, 3}}));
    // Not when the moved runs and the last one do not fit together.
    EXPECT_EQ(breakLines({10, 86, 10}, 96, false, {}, true, {0, 0, 5}), (Lines{{0, 1}, {2}}));
    // Not when the line before has a single run, nor when the last run is not short.
    EXPECT_EQ(breakLines({90, 10}, 95), (Lines{{0}, {1}}));
    EXPECT_EQ(breakLines({60, 40}, 95), (Lines{{0}, {1}}));
}

TEST(LineBreaking, ShortFirstLineJoinsAnUnbreakableSecondLine)
{
    // Greedy filling gives {0} and {1, 2}, since 20 + 80 = 100 > 95, and the glued run 2 cannot
    // start a line.
    const QList<bool> glue{false, false, true};
    EXPECT_EQ(breakLines({20, 80, 10}, 95, false, glue), (Lines{{0, 1, 2}}));  // 95 ≥ 0.85 × 110
    // 90 is under 0.85 × 110 = 93.5, so the lines stay apart.
    EXPECT_EQ(breakLines({20, 80, 10}, 90, false, glue), (Lines{{0}, {1, 2}}));
    EXPECT_EQ(breakLines({20, 80, 10}, 95, false, glue, false), (Lines{{0}, {1, 2}}));  // centred text
    // Without glue, the second line is breakable and nothing is joined.
    EXPECT_EQ(breakLines({20, 80, 10}, 95, false, {}), (Lines{{0}, {1, 2}}));
}

TEST(LineBreaking, GluedParticleStaysWithTheRunBeforeIt)
{
    // The particle run 2 goes down with run 1 although run 1 alone would have fitted.
    EXPECT_EQ(breakLines({40, 10, 20}, 55, false, {false, false, true}), (Lines{{0}, {1, 2}}));
    EXPECT_EQ(breakLines({40, 10, 20}, 55), (Lines{{0, 1}, {2}}));
    // A glued pair wider than the width still shares one line.
    EXPECT_EQ(breakLines({50, 10, 50}, 55, false, {false, true, false}), (Lines{{0, 1}, {2}}));
    EXPECT_EQ(breakLines({50, 10, 50}, 55), (Lines{{0}, {1}, {2}}));
}

TEST(LineBreaking, BalancedLinesComeOutEven)
{
    // Greedy filling puts 80 on the first line and leaves the 50 alone. Balancing moves run 7
    // down, giving 70 and 60.
    const QList<qreal> widths{10, 10, 10, 10, 10, 10, 10, 10, 50};
    EXPECT_EQ(breakLines(widths, 100), (Lines{{0, 1, 2, 3, 4, 5, 6, 7}, {8}}));
    EXPECT_EQ(breakLines(widths, 100, true), (Lines{{0, 1, 2, 3, 4, 5, 6}, {7, 8}}));
    // One line stays one line; two never become three.
    EXPECT_EQ(breakLines({30, 30}, 100, true), (Lines{{0, 1}}));
    // For these widths, balancing never changes the number of lines, only where the breaks fall.
    for (qreal width : {61.0, 75.0, 99.0, 119.0}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(breakLines({30, 30, 30, 30}, width, true).size(), breakLines({30, 30, 30, 30}, width).size());
    }
    // Greedy filling gives 90 and 30 at 119; balancing gives 60 and 60.
    EXPECT_EQ(breakLines({30, 30, 30, 30}, 119, true), (Lines{{0, 1}, {2, 3}}));
}

TEST(LinePlacement, UnlimitedWidthIsOneLineAtFullSize)
{
    // Run 0 reaches 6 left and may hang 4. Leading alignment starts it at 6 − 4 = 2, and each
    // later run follows at the previous x plus its width.
    const QList<JapaneseRunGeometry> runs{run(40, 6, 4), run(30), run(20)};
    EXPECT_EQ(JapaneseTextLayout::placements(runs, HorizontalAlignment::leading, false, {}, unlimited),
              (QList<Placement>{{0, 2, 1}, {0, 42, 1}, {0, 72, 1}}));
    // Centred text keeps its whole overhang in front.
    EXPECT_EQ(JapaneseTextLayout::placements(runs, HorizontalAlignment::center, true, {}, unlimited),
              (QList<Placement>{{0, 6, 1}, {0, 46, 1}, {0, 76, 1}}));
}

TEST(LinePlacement, AlignedOffsets)
{
    const QList<JapaneseRunGeometry> runs{run(40), run(30)};
    struct Case {
        HorizontalAlignment alignment;
        qreal first;
    };
    // The line is 70 wide in 100, so centring offsets by (100 − 70) / 2 = 15 and trailing by 30.
    const Case cases[] = {
        {HorizontalAlignment::leading, 0}, {HorizontalAlignment::center, 15}, {HorizontalAlignment::trailing, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        const QList<Placement> p = JapaneseTextLayout::placements(runs, c.alignment, false, {}, 100);
        EXPECT_EQ(p, (QList<Placement>{{0, c.first, 1}, {0, c.first + 40, 1}}));
    }
}

TEST(LinePlacement, TooWideLineShrinks)
{
    // The 150-wide run with 10 of overhang needs 160 in 80, giving scale 0.5. The overhang shrinks
    // too, so x = 10 × 0.5 = 5.
    const QList<Placement> p =
        JapaneseTextLayout::placements({run(150, 10, 0)}, HorizontalAlignment::center, false, {}, 80);
    ASSERT_EQ(p.size(), 1);
    EXPECT_DOUBLE_EQ(p[0].scale, 0.5);
    EXPECT_DOUBLE_EQ(p[0].x, 5);

    // A short first line joined to an unbreakable second is shrunk to the width.
    const QList<Placement> joined = JapaneseTextLayout::placements(
        {run(20), run(80), run(10)}, HorizontalAlignment::leading, false, {false, false, true}, 95);
    ASSERT_EQ(joined.size(), 3);
    for (const Placement& placement : joined) {
        EXPECT_EQ(placement.line, 0);
        EXPECT_DOUBLE_EQ(placement.scale, 95.0 / 110);
    }
    // All three runs share one line of 110 scaled by 95/110, so run 2 starts at (20 + 80) × that
    // scale.
    EXPECT_DOUBLE_EQ(joined[2].x, 100 * 95.0 / 110);
}

TEST(LinePlacement, MapPlacementsPairsUpToTheShorterList)
{
    // Two placements meet three geometries, so two results: 5 + 10 × 1 = 15 and 0 + 20 × 0.5 = 10.
    const QList<qreal> rights = JapaneseTextLayout::mapPlacements(
        {{0, 5, 1}, {1, 0, 0.5}}, {run(10), run(20), run(30)},
        [](qint64, const Placement& p, const JapaneseRunGeometry& g) { return p.x + g.width * p.scale; });
    EXPECT_EQ(rights, (QList<qreal>{15, 10}));
}

TEST(LinePlacement, NothingLoopsOnOddWidths)
{
    const QList<JapaneseRunGeometry> runs{run(40), run(30, 5), run(0)};
    // Zero, negative, tiny, NaN and huge widths must each still return one placement per run in
    // both modes; the test only finishes if no loop runs forever.
    for (qreal width : {0.0, -10.0, 1e-9, std::nan(""), 1e12}) {
        SCOPED_TRACE(width);
        for (bool balanced : {false, true})
            EXPECT_EQ(JapaneseTextLayout::placements(runs, HorizontalAlignment::center, balanced, {}, width).size(), 3);
    }
}

}
