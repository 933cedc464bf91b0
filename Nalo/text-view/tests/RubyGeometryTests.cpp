/*
 * Tests ruby layout. rubySizes lists candidate reading sizes under optional caps. kanaOverhang and
 * localKana work out how far a reading may reach over neighbouring kana. geometry places base and
 * reading boxes for one run of pieces, and layout drives a whole line, sharing one size across
 * number readings and gluing particles on request. The fixtures measure at 20 points through the
 * fixed measurer, so widths are the round numbers the header comment gives. Each expected box
 * holds its text, x, width, reading size (none for a base), owning piece index and kern flag.
 */
#include "FixedMeasurer.h"
#include "JapaneseTextLayout.h"
#include "JapaneseTextLayoutDriver.h"
#include "Markup.h"

#include <gtest/gtest.h>

// All numbers at 20 points over the fixed measurer: a kana or kanji is 20 wide, a
// digit 10; readings are set at 10 or 9 points (the candidates for 20), where a
// kana is 10 or 9 wide and the ruby em is the same.
namespace {

using Box = JapaneseRunGeometry::Box;
using Piece = JapaneseRun::Piece;
using JapaneseTextLayout::KanaStretch;

Piece ruby(const char* base, const char* reading)
{
    return Piece{QString::fromUtf8(base), QString::fromUtf8(reading)};
}

Piece plain(const char* text)
{
    return Piece{QString::fromUtf8(text), std::nullopt};
}

// A base box has no size; piece is the index of the piece it belongs to, and kern marks a kerned
// base.
Box base(const char* text, qreal x, qreal width, qint64 piece = 0, bool kern = false)
{
    return Box{QString::fromUtf8(text), x, width, std::nullopt, piece, kern};
}

Box reading(const char* text, qreal x, qreal width, qreal size, qint64 piece = 0)
{
    return Box{QString::fromUtf8(text), x, width, size, piece, false};
}

class RubyGeometry : public ::testing::Test {
protected:
    FixedFonts fonts;
    // One 20-point metrics object, built over the fixed font cache, serves every geometry test in
    // the fixture.
    JapaneseMetrics metrics{20, 400, *fonts.cache};

    // before and after describe the text next to the run that its first and last readings may
    // reach over. cap bounds the reading size, and digitRubies and digitStart pass straight
    // through.
    JapaneseRunGeometry measure(const QList<Piece>& pieces, std::optional<KanaStretch> before = {},
                                std::optional<KanaStretch> after = {}, std::optional<qreal> cap = {},
                                bool digitRubies = false, qreal digitStart = 0)
    {
        return JapaneseTextLayout::geometry(pieces, metrics, before, after, 10, digitStart, cap, digitRubies);
    }
};

TEST(RubySizes, CandidatesAndCaps)
{
    using JapaneseTextLayout::rubySizes;
    // Candidates fall from the largest, with two or three per base size; the values here fix them
    // rather than derive them.
    EXPECT_EQ(rubySizes(30), (QList<qreal>{15, 13.5}));
    EXPECT_EQ(rubySizes(31), (QList<qreal>{16, 15.5, 14}));
    EXPECT_EQ(rubySizes(12), (QList<qreal>{9, 6.5}));
    EXPECT_EQ(rubySizes(14), (QList<qreal>{9, 7, 6.5}));
    EXPECT_EQ(rubySizes(17), (QList<qreal>{9, 8.5, 7.5}));
    EXPECT_EQ(rubySizes(20), (QList<qreal>{10, 9}));

    // With the second argument true, the first is ignored and all candidates for 31 come back.
    EXPECT_EQ(rubySizes(0, true, false, 31), (QList<qreal>{16, 15.5, 14}));
    EXPECT_EQ(rubySizes(0, true, true, 31), (QList<qreal>{16, 15.5}));
    // A cap keeps only the candidates at or below it: 14.005 still drops 15.5 and keeps 14.
    EXPECT_EQ(rubySizes(15.5, false, false, 31), (QList<qreal>{15.5, 14}));
    EXPECT_EQ(rubySizes(14.005, false, false, 31), (QList<qreal>{14}));
    // A cap under every candidate is used itself; above every one it changes nothing.
    EXPECT_EQ(rubySizes(13.5, false, false, 31), (QList<qreal>{13.5}));
    EXPECT_EQ(rubySizes(20, false, false, 31), (QList<qreal>{16, 15.5, 14}));
    EXPECT_EQ(rubySizes(15, false, true, 31), (QList<qreal>{14}));
}

TEST_F(RubyGeometry, KanaOverhangOfNumbers)
{
    using JapaneseTextLayout::kanaOverhang;
    // The last argument is taken off the allowance and the result never goes below zero: 20 − 2.5
    // = 17.5, and 10 − 12 gives 0. The true flag halves one は from 20 to 10. An empty or absent
    // stretch allows nothing.
    EXPECT_EQ(kanaOverhang(QStringLiteral("はい"), false, metrics, 10, 0), 20);  // 40, capped at two ems
    EXPECT_EQ(kanaOverhang(QStringLiteral("は"), false, metrics, 10, 0), 20);
    EXPECT_EQ(kanaOverhang(QStringLiteral("は"), true, metrics, 10, 0), 10);
    EXPECT_EQ(kanaOverhang(QStringLiteral("はい"), true, metrics, 10, 2.5), 17.5);
    EXPECT_EQ(kanaOverhang(QStringLiteral("は"), true, metrics, 10, 12), 0);
    EXPECT_EQ(kanaOverhang(QString(), false, metrics, 10, 0), 0);
    EXPECT_EQ(kanaOverhang(std::nullopt, true, metrics, 10, 0), 0);
}

TEST_F(RubyGeometry, NarrowReadingIsCentredOverItsBase)
{
    // てん is 20 wide at 10 points over 40 of base, so it is centred at (40 − 20) / 2 = 10. The run
    // keeps its base width, and the mark spans all of it.
    const JapaneseRunGeometry g = measure({ruby("天気", "てん"), plain("は")});
    EXPECT_EQ(g.bases, (QList<Box>{base("天気", 0, 40), base("は", 40, 20, 1)}));
    EXPECT_EQ(g.readings, (QList<Box>{reading("てん", 10, 20, 10)}));
    EXPECT_EQ(g.width, 60);
    EXPECT_EQ(g.markFrom, 0);
    EXPECT_EQ(g.markTo, 60);
    EXPECT_EQ(g.hang, 0);
    EXPECT_EQ(g.leftOverhang(), 0);
    EXPECT_EQ(g.rightOverhang(), 0);
}

TEST_F(RubyGeometry, WideWordReadingSpreadsItsKanjiIntoEqualCells)
{
    // 60 at 10 points, 54 at 9: the 14 left over widens both cells by 7.
    const JapaneseRunGeometry g = measure({ruby("天気", "てんきよほう")});
    // The 9-point candidate is taken, and the run becomes as wide as the reading.
    EXPECT_EQ(g.bases, (QList<Box>{base("天", 0, 27), base("気", 27, 27)}));
    EXPECT_EQ(g.readings, (QList<Box>{reading("てんきよほう", 0, 54, 9)}));
    EXPECT_EQ(g.width, 54);
    // Half the excess of the first unit may stand in the margin, up to one ruby em.
    EXPECT_EQ(g.hang, 3.5);
}

TEST_F(RubyGeometry, WideNumberReadingCentresItsDigitsInTheWidenedCell)
{
    const JapaneseRunGeometry g = measure({ruby("10", "じゅうまんえん")});
    // The two digits (20) are centred in the 63-wide cell: (63 − 20) / 2 = 21.5.
    EXPECT_EQ(g.bases, (QList<Box>{base("10", 21.5, 20)}));
    EXPECT_EQ(g.readings, (QList<Box>{reading("じゅうまんえん", 0, 63, 9)}));
    EXPECT_EQ(g.width, 63);
    EXPECT_EQ(g.hang, 9);         // uB + e = 43, limited to one ruby em
    EXPECT_EQ(g.lead, 5 - 21.5);  // min(43 − 9, points/4) − e/2
    EXPECT_EQ(g.centredLead, 5 - 21.5);
}

TEST_F(RubyGeometry, WordReadingOverhangsOnlyKanaAndPunctuation)
{
    struct Case {
        const char* before;
        qreal readingX;
        qreal baseWidth;
        qreal hang;
    };
    // 日 read にちようび: 50 wide at 10 points, 45 at 9; half of は is 10, one em at 9 is 9.
    const Case cases[] = {
        {"は", -9, 36, 9}, {"、", -9, 36, 9},
        {"3", 0, 45, 9},  // a digit: no overhang; the excess spreads (hang 12.5, limited)
        {"漢", 0, 45, 9},  {"", 0, 45, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const JapaneseRunGeometry g =
            measure({ruby("日", "にちようび")}, KanaStretch{QString::fromUtf8(c.before), false});
        ASSERT_EQ(g.readings.size(), 1);
        EXPECT_EQ(g.readings[0].x, c.readingX);
        EXPECT_EQ(g.readings[0].size, 9);
        EXPECT_EQ(g.bases, (QList<Box>{base("日", 0, c.baseWidth)}));
        EXPECT_EQ(g.hang, c.hang);
    }
}

TEST_F(RubyGeometry, ReadingAsWideAsItsRoomKeepsTheFirstCandidate)
{
    // 30 wide at 10 points over 20 of base + 10 of は after: not strictly wider.
    const JapaneseRunGeometry g =
        measure({ruby("日", "にちよ")}, std::nullopt, KanaStretch{QStringLiteral("は"), false});
    EXPECT_EQ(g.readings, (QList<Box>{reading("にちよ", 0, 30, 10)}));
    EXPECT_EQ(g.bases, (QList<Box>{base("日", 0, 20)}));
    EXPECT_EQ(g.width, 20);
    // The 10 of reading beyond the 20 of base stands over the は after it.
    EXPECT_EQ(g.rightOverhang(), 10);
}

TEST_F(RubyGeometry, NumberReadingReachesOverTheKanaAfterIt)
{
    // さん (20) starts over 3 (10 wide) and reaches over the plain じ, so the run stays 30 wide with
    // no lead.
    const JapaneseRunGeometry g = measure({ruby("3", "さん"), plain("じ")});
    EXPECT_EQ(g.bases, (QList<Box>{base("3", 0, 10), base("じ", 10, 20, 1)}));
    EXPECT_EQ(g.readings, (QList<Box>{reading("さん", 0, 20, 10)}));
    EXPECT_EQ(g.width, 30);
    EXPECT_EQ(g.hang, 0);
    EXPECT_EQ(g.lead, 0);
}

TEST_F(RubyGeometry, NumberWithCounterIsKernedWhenTheReadingStillFits)
{
    // 3時 is 30 wide, 28 kerned; さんじ (30) fits over 28 + the 20 that に allows.
    JapaneseRunGeometry g = measure({ruby("3時", "さんじ")}, std::nullopt, KanaStretch{QStringLiteral("に"), false});
    EXPECT_EQ(g.bases, (QList<Box>{base("3時", 0, 28, 0, true)}));
    EXPECT_EQ(g.readings, (QList<Box>{reading("さんじ", 0, 30, 10)}));
    EXPECT_EQ(g.width, 28);
    // Without room beside it the reading would not fit the kerned base: no kerning.
    g = measure({ruby("3時", "さんじ")});
    EXPECT_EQ(g.bases, (QList<Box>{base("3時", 0, 30)}));
}

TEST_F(RubyGeometry, CapBelowEveryCandidateSetsTheReadingAtTheCap)
{
    // At the 7.5 cap, てん is 15 wide, centred over 天 at (20 − 15) / 2 = 2.5.
    const JapaneseRunGeometry g = measure({ruby("天", "てん")}, {}, {}, 7.5);
    EXPECT_EQ(g.readings, (QList<Box>{reading("てん", 2.5, 15, 7.5)}));
}

TEST_F(RubyGeometry, MarkSpanLeavesOutEdgePunctuation)
{
    // Each bracket is 20 wide, so the mark covers only はい, from 20 to 60.
    JapaneseRunGeometry g = measure({plain("「はい」")});
    EXPECT_EQ(g.markFrom, 20);
    EXPECT_EQ(g.markTo, 60);
    // A run made only of signs has an empty mark.
    g = measure({plain("。、")});
    // The empty mark sits at the run's end, 40.
    EXPECT_EQ(g.markFrom, 40);
    EXPECT_EQ(g.markTo, 40);
}

TEST_F(RubyGeometry, EmptyBaseInsideARun)
{
    // Absorbed by the kana on both sides: a zero-width base box.
    JapaneseRunGeometry g = measure({plain("あ"), ruby("", "を"), plain("い")});
    // を (10) is centred on the zero-width base at 20 − 5 = 15.
    EXPECT_EQ(g.bases, (QList<Box>{base("あ", 0, 20), base("", 20, 0, 1), base("い", 20, 20, 2)}));
    EXPECT_EQ(g.readings, (QList<Box>{reading("を", 15, 10, 10, 1)}));
    // An excess left over: no base box, the reading still placed and the cursor advanced.
    g = measure({plain("1"), ruby("", "ををを")});
    EXPECT_EQ(g.bases, (QList<Box>{base("1", 0, 10)}));
    // ををを is 27 wide at 9 and starts after the digit at 10, so the run is 10 + 27 = 37 wide.
    EXPECT_EQ(g.readings, (QList<Box>{reading("ををを", 10, 27, 9, 1)}));
    EXPECT_EQ(g.width, 37);
}

TEST(RubyGroups, LocalKana)
{
    using JapaneseTextLayout::localKana;
    // Going by these cases, the text holds only the plain kana of these pieces. The flag stays set
    // only when nothing but those kana lies between them and a ruby: the digit in "は1" clears it.
    // An empty list returns the neighbour unchanged.
    EXPECT_EQ(localKana({plain("は"), ruby("日", "ひ")}, std::nullopt), (KanaStretch{QStringLiteral("は"), true}));
    EXPECT_EQ(localKana({plain("は1")}, KanaStretch{QString(), true}), (KanaStretch{QStringLiteral("は"), false}));
    EXPECT_EQ(localKana({}, KanaStretch{QString(), true}), (KanaStretch{QString(), true}));
    // The neighbouring run's kana is not added, and hides the ruby beyond it.
    EXPECT_EQ(localKana({plain("は")}, KanaStretch{QStringLiteral("の"), true}),
              (KanaStretch{QStringLiteral("は"), false}));
    EXPECT_EQ(localKana({plain("は")}, std::nullopt), (KanaStretch{QStringLiteral("は"), false}));
}

TEST_F(RubyGeometry, GroupReadingsThatFitStayOverTheirOwnBases)
{
    const JapaneseRunGeometry g = measure({ruby("今", "きょ"), ruby("日", "う")});
    EXPECT_EQ(g.bases, (QList<Box>{base("今", 0, 20), base("日", 20, 20, 1)}));
    // Both fit at 10 points: きょ sits over 今 at 0, and う is centred over 日 at 20 + 5 = 25.
    EXPECT_EQ(g.readings, (QList<Box>{reading("きょ", 0, 20, 10), reading("う", 25, 10, 10, 1)}));
    EXPECT_EQ(g.width, 40);
}

TEST_F(RubyGeometry, WideFirstGroupReadingPushesTheNextOne)
{
    const JapaneseRunGeometry g = measure({ruby("明", "あした"), ruby("日", "ひ")});
    // あした takes the 9-point size. ひ cannot stay centred at 25.5 and moves to 29.25, which is 2.25
    // (a quarter of 9) after the end of the first reading.
    EXPECT_EQ(g.readings, (QList<Box>{reading("あした", 0, 27, 9), reading("ひ", 29.25, 9, 9, 1)}));
    EXPECT_EQ(g.width, 40);
}

TEST_F(RubyGeometry, GroupAtRunStartHangsIntoTheMargin)
{
    const JapaneseRunGeometry g =
        measure({ruby("明", "あした"), ruby("日", "ひ")}, KanaStretch{QStringLiteral("は"), false});
    // With は before the run, あした keeps 10 points and hangs 6.25 to the left. ひ then starts 2.5 (a
    // quarter of 10) after it, at 23.75 + 2.5.
    EXPECT_EQ(g.readings, (QList<Box>{reading("あした", -6.25, 30, 10), reading("ひ", 26.25, 10, 10, 1)}));
    EXPECT_EQ(g.hang, 6.25);
}

TEST_F(RubyGeometry, GroupBesideAnotherRubyGroupKeepsHalfAnEmAway)
{
    const JapaneseRunGeometry g = measure({ruby("明", "あしたの"), ruby("日", "ひ")}, KanaStretch{QString(), true});
    EXPECT_EQ(g.bases, (QList<Box>{base("明", 8.125, 20), base("日", 28.125, 20, 1)}));
    // The ruby before the run holds the reading 4.5 in, half the 9-point em. The bases shift right
    // to 8.125 under it, and the run widens to 51.75.
    EXPECT_EQ(g.readings, (QList<Box>{reading("あしたの", 4.5, 36, 9), reading("ひ", 42.75, 9, 9, 1)}));
    EXPECT_EQ(g.width, 51.75);
    EXPECT_EQ(g.hang, 3.625);
}

TEST_F(RubyGeometry, GroupWithACapUnderEveryCandidate)
{
    const JapaneseRunGeometry g = measure({ruby("今", "きょ"), ruby("日", "う")}, {}, {}, 5);
    ASSERT_EQ(g.readings.size(), 2);
    // Below every candidate, the cap itself becomes the size of every reading in the group.
    EXPECT_EQ(g.readings[0].size, 5);
    EXPECT_EQ(g.readings[1].size, 5);
}

class LayoutDriver : public ::testing::Test {
protected:
    FixedFonts fonts;

    // Lays out the parsed words with leading alignment, marks {1} and 20 points. A refused string
    // fails its expectation and is laid out as no words.
    JapaneseTextLayout::Layout lay(const char* markup, bool joins = false)
    {
        auto line = Markup::parse(QString::fromUtf8(markup));
        EXPECT_TRUE(line.has_value()) << markup;
        return JapaneseTextLayout::layout(line ? line->words : QList<MarkupWord>{}, HorizontalAlignment::leading, {1},
                                          false, true, joins, 20, 400, 10, *fonts.cache);
    }
};

TEST_F(LayoutDriver, WordReadingsKeepTheirOwnSizes)
{
    // Each word reading picks its own candidate: にちようび needs 9 points, while てん fits at 10.
    const auto out = lay("{日|にちようび} {天|てん}");
    ASSERT_EQ(out.geometry.size(), 2);
    EXPECT_EQ(out.geometry[0].readings[0].size, 9);
    EXPECT_EQ(out.geometry[1].readings[0].size, 10);
    // The record carries the placement values of the size.
    EXPECT_EQ(out.lines.band, 1 + 13);
    EXPECT_EQ(out.lines.lineGap, 2);
    EXPECT_EQ(out.lines.markThickness, 2);
    EXPECT_EQ(out.lines.romajiGap, 4);
    EXPECT_EQ(out.lines.marked, QList<qint64>{1});
    EXPECT_TRUE(out.lines.hasRomaji);
    EXPECT_TRUE(out.lines.glue.isEmpty());
    EXPECT_FALSE(out.lines.gauge);
}

TEST_F(LayoutDriver, OneNumberReadingIsMeasuredOnce)
{
    // A lone number reading is sized like a word reading; with no second number reading there is
    // nothing to share.
    const auto out = lay("{3|さんびゃく} と {天|てん}");
    ASSERT_EQ(out.geometry.size(), 3);
    EXPECT_EQ(out.geometry[0].readings[0].size, 9);
    EXPECT_EQ(out.geometry[2].readings[0].size, 10);
}

TEST_F(LayoutDriver, NumberReadingsShareOneSizeAndOneDigitStart)
{
    const auto out = lay("{3|さんびゃく} と {10|じゅう}じ");
    ASSERT_EQ(out.geometry.size(), 3);
    const JapaneseRunGeometry& first = out.geometry[0];
    const JapaneseRunGeometry& second = out.geometry[2];
    // Both number readings take 9 points, and both bases start at the same 13.625, though じゅう
    // alone would fit at 10.
    EXPECT_EQ(first.readings, (QList<Box>{reading("さんびゃく", 0, 45, 9)}));
    EXPECT_EQ(first.bases, (QList<Box>{base("3", 13.625, 10)}));
    // The trailing じ sits flush with the run's end, at 67.25 − 20.
    EXPECT_EQ(second.bases, (QList<Box>{base("10", 13.625, 20), base("じ", 67.25 - 20, 20, 1)}));
    EXPECT_EQ(second.readings, (QList<Box>{reading("じゅう", 10.125, 27, 9)}));
    EXPECT_EQ(second.width, 67.25);
    EXPECT_EQ(second.hang, 9);
    EXPECT_EQ(second.lead, 5 - 13.625);
    EXPECT_EQ(second.centredLead, 5 - 13.625);
}

TEST_F(LayoutDriver, ParticlesAreGluedOnlyWhenAsked)
{
    // One flag per run, set only on the particle が. Without joins, the list is empty rather than
    // all false.
    EXPECT_EQ(lay("{雨|あめ} が {降|ふ}る", true).lines.glue, (QList<bool>{false, true, false}));
    EXPECT_TRUE(lay("{雨|あめ} が {降|ふ}る", false).lines.glue.isEmpty());
}

TEST_F(LayoutDriver, NoWordsGiveNoRuns)
{
    // With no words, every output list is empty, even though marks {0, 5} are passed.
    const auto out = JapaneseTextLayout::layout({}, HorizontalAlignment::center, {0, 5}, true, false, true, 17, 400, 10,
                                                *fonts.cache);
    EXPECT_TRUE(out.runs.isEmpty());
    EXPECT_TRUE(out.geometry.isEmpty());
    EXPECT_TRUE(out.lines.marked.isEmpty());
}

}
