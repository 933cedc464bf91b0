/*
 * Checks how JapaneseLines breaks laid-out runs into lines and where it places their pieces: the
 * reference run, reading bands, heights, width by alignment, the romaji line, base, reading, mark
 * and gauge slots, the lead of numbers, and baselines. Every test builds its runs with run() and
 * its lines with lines(), which fix the band at 13, the line gap at 2, the mark thickness at 2 and
 * the romaji gap at 3. With the shared cache's text height of 25, each expected height below is a
 * plain sum of those numbers.
 */
#include "JapaneseLinePlacement.h"

#include <gtest/gtest.h>

namespace {

using Slot = JapaneseLines::Slot;
using JapaneseTextLayout::unlimited;

// One base box spanning the whole run, and an underline over the same span; a reading, if asked
// for, is overhangRight wider than the base, so it sticks out past the run's right edge.
JapaneseRunGeometry run(qreal width, bool withReading = false, qreal overhangRight = 0)
{
    JapaneseRunGeometry g;
    g.width = width;
    g.bases.append({QStringLiteral("x"), 0, width, std::nullopt, 0, false});
    if (withReading) g.readings.append({QStringLiteral("y"), 0, width + overhangRight, 9.0, 0, false});
    g.markFrom = 0;
    g.markTo = width;
    return g;
}

JapaneseLines lines(const QList<JapaneseRunGeometry>& geometry,
                    HorizontalAlignment alignment = HorizontalAlignment::leading)
{
    JapaneseLines l;
    l.geometry = geometry;
    l.alignment = alignment;
    l.band = 13;
    l.lineGap = 2;
    l.markThickness = 2;
    l.romajiGap = 3;
    return l;
}

// Reference run 0 with a base text 25 tall, so each line below adds its band, 25 and the gap of 2.
const JapaneseLines::Cache cache{0, 25};

TEST(JapaneseLines, CacheTakesTheTallestBaseTextFirstOnATie)
{
    const JapaneseLines l = lines({run(10), run(10, true)});
    const JapaneseLines::Cache c = l.makeCache({{10, 20}, {10, 24}, {10, 30}});
    // Run 1's 24 beats run 0's 20, and the 30 is not counted because it belongs to a reading.
    EXPECT_EQ(c.reference, 1);  // the third size is a reading, not a base text
    EXPECT_EQ(c.textHeight, 24);
    // Equal heights keep the earlier run; with no runs at all there is no reference.
    EXPECT_EQ(l.makeCache({{5, 24}, {10, 24}}).reference, 0);
    EXPECT_FALSE(lines({}).makeCache({{10, 24}}).reference.has_value());
}

TEST(JapaneseLines, BandsKeepRoomForReadingsOnTheFirstLineAndWhereNeeded)
{
    struct Case {
        const char* name;
        QList<JapaneseRunGeometry> runs;
        QList<qreal> bands;
        qreal height;
    };
    // 60 wide: every 40-wide run gets a line of its own.
    const Case cases[] = {
        {"one line without readings", {run(40)}, {13}, 13 + 25 + 2},
        {"readings on the second line", {run(40), run(40, true)}, {13, 13}, 13 + 25 + 2 + 13 + 25 + 2},
        {"readings on the first line", {run(40, true), run(40)}, {13, 0}, 13 + 25 + 2 + 0 + 25 + 2},
        {"no runs", {}, {13}, 13 + 25 + 2},
    };
    // A first line always keeps the 13-point band, while a later line keeps it only when one of
    // its runs has a reading. So readings on the first line give 13 + 25 + 2 + 0 + 25 + 2 = 67,
    // and no runs still give one 40-point line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JapaneseLines l = lines(c.runs);
        const QList<qreal> bands = l.bands(l.placements(60));
        EXPECT_EQ(bands, c.bands);
        EXPECT_EQ(l.linesHeight(bands, 25), c.height);
        // With no romaji to measure, the size agrees with the sum of the line heights.
        EXPECT_EQ(l.sizeThatFits(60, cache, {}).height(), c.height);
    }
}

TEST(JapaneseLines, WidthFollowsTheAlignment)
{
    // Leading text reports its content width; centred and trailing text take the whole 500
    // offered.
    EXPECT_EQ(lines({run(120)}).sizeThatFits(500, cache, {}).width(), 120);
    EXPECT_EQ(lines({run(120)}, HorizontalAlignment::center).sizeThatFits(500, cache, {}).width(), 500);
    EXPECT_EQ(lines({run(120)}, HorizontalAlignment::trailing).sizeThatFits(500, cache, {}).width(), 500);
    // Unproposed: the widest line, with the readings of each line's last run.
    const JapaneseLines l = lines({run(50), run(30, true, 7)}, HorizontalAlignment::center);
    // Both runs fit on one line: 50 + 30 plus the 7 the last run's reading sticks out gives 87,
    // with or without a limit.
    EXPECT_EQ(l.sizeThatFits(std::nullopt, cache, {}).width(), 87);
    EXPECT_EQ(l.sizeThatFits(unlimited, cache, {}).width(), 87);
}

TEST(JapaneseLines, RomajiAddsItsHeightAndMayWidenUpToTheOffer)
{
    const JapaneseLines l = lines({run(120)});
    std::optional<qreal> asked;
    const auto romaji = [&](std::optional<qreal> width) {
        asked = width;
        return QSizeF(300, 18);
    };
    // The romaji is offered the same 200. Its 300 widens the size only up to that offer, and its
    // 18 adds to 13 + 25 + 2 with the romaji gap of 3.
    QSizeF size = l.sizeThatFits(200, cache, romaji);
    EXPECT_EQ(asked, 200);
    EXPECT_EQ(size, QSizeF(200, 13 + 25 + 2 + 18 + 3));
    size = l.sizeThatFits(std::nullopt, cache, romaji);
    EXPECT_EQ(asked, std::nullopt);
    // Unproposed, the romaji's own 300 becomes the width.
    EXPECT_EQ(size.width(), 300);
}

TEST(JapaneseLines, PlacesBasesReadingsMarksAndRomaji)
{
    JapaneseRunGeometry first = run(40, true);
    first.readings[0].x = -4;
    first.readings[0].width = 30;
    JapaneseLines l = lines({first, run(30)});
    l.marked = {1};
    l.hasRomaji = true;
    l.gauge = true;
    // The reading starts 4 left of its base, so the line moves right by 4 to keep the reading
    // within the bounds.
    const QRectF bounds(10, 5, 200, 100);
    const JapaneseLines::Slots s = l.place(bounds, 200, cache);
    ASSERT_EQ(s.bases.size(), 2);
    // Base texts hang from the line top, which sits one band below the top.
    EXPECT_EQ(s.bases[0].anchor, Slot::Anchor::topCentre);
    // The left edge 10, plus the shift of 4, plus half the 40-wide base gives the centre; 5 + 13
    // is the bounds' top plus the band.
    EXPECT_EQ(s.bases[0].point, QPointF(10 + 4 + 20, 5 + 13));
    EXPECT_EQ(s.bases[0].width, 42);
    EXPECT_EQ(s.bases[0].height, 25);
    EXPECT_EQ(s.bases[1].point, QPointF(10 + 4 + 40 + 15, 18));
    // Readings stand on it.
    ASSERT_EQ(s.readings.size(), 1);
    EXPECT_EQ(s.readings[0].anchor, Slot::Anchor::bottomCentre);
    // The reading box runs from -4 to 26, so its centre, 11, is taken from the line start at 14.
    EXPECT_EQ(s.readings[0].point, QPointF(10 + 4 + 11, 18));
    EXPECT_EQ(s.readings[0].width, 32);
    // The underline runs under the marked run, a fifth of its thickness below the text.
    ASSERT_EQ(s.marks.size(), 1);
    // The marked run starts 40 after the line start; 0.4 is a fifth of the thickness of 2.
    EXPECT_EQ(s.marks[0].point, QPointF(10 + 4 + 40, 18 + 25 + 0.4));
    EXPECT_EQ(s.marks[0].width, 30);
    EXPECT_EQ(s.marks[0].height, 2);
    ASSERT_TRUE(s.gauge.has_value());
    EXPECT_EQ(s.gauge->width, 200);
    ASSERT_TRUE(s.romaji.has_value());
    EXPECT_EQ(s.romaji->anchor, Slot::Anchor::topLeading);
    // The romaji sits below the band, the text height, the line gap and the romaji gap: 5 + 13 +
    // 25 + 2 + 3 = 48.
    EXPECT_EQ(s.romaji->point, QPointF(10, 5 + 13 + 25 + 2 + 3));
}

TEST(JapaneseLines, ShrunkRunsAreOfferedTheirScaledWidth)
{
    const JapaneseLines l = lines({run(100)});
    // A 100-wide run in 80 is scaled by 0.8, so its slot is offered 80 and centred at 40.
    const JapaneseLines::Slots s = l.place(QRectF(0, 0, 80, 50), 80, cache);
    ASSERT_EQ(s.bases.size(), 1);
    EXPECT_DOUBLE_EQ(*s.bases[0].width, 80);
    EXPECT_DOUBLE_EQ(s.bases[0].point.x(), 40);
}

TEST(JapaneseLines, LeadShiftsTheFirstBaseOfALineAndItsUnderline)
{
    JapaneseRunGeometry number = run(40);
    number.bases[0].x = 10;
    number.bases[0].width = 20;
    number.markFrom = 10;
    number.markTo = 30;
    number.lead = 6;
    number.centredLead = -3;
    JapaneseLines l = lines({number, number});
    l.marked = {0, 1};
    // Both runs start a line at 50 wide.
    JapaneseLines::Slots s = l.place(QRectF(0, 0, 50, 100), 50, cache);
    // The base's centre is 10 + 20 / 2 = 20, pulled left by the lead of 6; the underline from 10
    // moves the same way to 4.
    EXPECT_EQ(s.bases[0].point.x(), 20 - 6);
    EXPECT_EQ(s.bases[1].point.x(), 20 - 6);
    EXPECT_EQ(s.marks[0].point.x(), 10 - 6);
    EXPECT_EQ(s.marks[0].width, 20);
    // On one line only the first run moves.
    s = l.place(QRectF(0, 0, 100, 100), 100, cache);
    EXPECT_EQ(s.bases[0].point.x(), 14);
    // The second run is not first on the line, so its centre stays at 40 + 20.
    EXPECT_EQ(s.bases[1].point.x(), 40 + 20);
    // Centred lines use the centred lead.
    l.alignment = HorizontalAlignment::center;
    s = l.place(QRectF(0, 0, 100, 100), 100, cache);
    // 80 of content centred in 100 starts at 10; subtracting the centred lead of -3 moves the base
    // 3 to the right.
    EXPECT_EQ(s.bases[0].point.x(), 10 + 20 + 3);
    EXPECT_EQ(s.romaji, std::nullopt);
}

TEST(JapaneseLines, RomajiFollowsTheAlignment)
{
    JapaneseLines l = lines({run(40)}, HorizontalAlignment::center);
    l.hasRomaji = true;
    // Centred romaji hangs from its top centre at the middle of the width; trailing romaji ends at
    // the right edge.
    EXPECT_EQ(l.place(QRectF(0, 0, 100, 80), 100, cache).romaji->point.x(), 50);
    EXPECT_EQ(l.place(QRectF(0, 0, 100, 80), 100, cache).romaji->anchor, Slot::Anchor::topCentre);
    l.alignment = HorizontalAlignment::trailing;
    EXPECT_EQ(l.place(QRectF(0, 0, 100, 80), 100, cache).romaji->point.x(), 100);
}

TEST(JapaneseLines, Baselines)
{
    const JapaneseLines l = lines({run(40, true), run(40), run(40)});
    // The first baseline is the given 20 plus the first line's band of 13.
    EXPECT_EQ(l.firstBaseline(cache, 20), 20 + 13);
    // Three lines at 50 wide; only the first has readings.
    EXPECT_EQ(l.lastBaseline(cache, 20, 50), 20 + (13 + 25 + 2) + (0 + 25 + 2) + 0);
    EXPECT_EQ(l.lastBaseline(cache, 20, 200), 20 + 13);
    EXPECT_FALSE(lines({}).firstBaseline(cache, 20).has_value());
    // There is no baseline without runs, and none with a cache that has no reference run.
    EXPECT_FALSE(l.firstBaseline(JapaneseLines::Cache{}, 20).has_value());
}

}
