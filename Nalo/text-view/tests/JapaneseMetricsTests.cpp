/*
 * Checks JapaneseMetrics against FixedMeasurer, whose advances are plain fractions of the size:
 * the derived ruby size, band and space, the weight buckets, widths rounded up and stored under
 * keys that tell the kinds apart, the decimal text used in keys, and the kerning that pulls a
 * digit toward the Character after it. Each test takes a fresh FixedFonts, so widths cached in one
 * test never answer for another.
 */
#include "FixedMeasurer.h"
#include "JapaneseMetrics.h"

#include <gtest/gtest.h>

namespace {

TEST(JapaneseMetrics, SizesKeysAndBand)
{
    FixedFonts fonts;
    const JapaneseMetrics m(17, 600, *fonts.cache);
    // The key is the size and the weight as decimal text, each followed by a slash.
    EXPECT_EQ(m.key, QStringLiteral("17.0/600.0/"));
    EXPECT_EQ(m.rubySize, 9);  // 8.5 rounds away from zero
    EXPECT_EQ(m.font, (MeasureFont{17, FontWeight::semibold}));
    EXPECT_EQ(m.ruby, (MeasureFont{9, FontWeight::medium}));
    // max(round(0.68), 1) + ceil(9 × (1 + 0.25))
    EXPECT_EQ(m.band, 1 + 12);
    EXPECT_EQ(m.space, 9);  // 8.5 rounded up

    // A 30-point size gives the plain half, 15; 12 points gives 9 instead of 6.
    EXPECT_EQ(JapaneseMetrics(30, 400, *fonts.cache).rubySize, 15);
    EXPECT_EQ(JapaneseMetrics(12, 400, *fonts.cache).rubySize, 9);
    // 50 points gives a ruby size of 25, and ceil(25 × 1.25) = ceil(31.25) = 32 with the fixed
    // measurer's ascent of 1 and descent of 0.25.
    EXPECT_EQ(JapaneseMetrics(50, 400, *fonts.cache).band, 2 + 32);
}

TEST(JapaneseMetrics, WeightBuckets)
{
    struct Case {
        qreal weight;
        FontWeight bucket;
    };
    const Case cases[] = {{100, FontWeight::regular}, {450, FontWeight::regular},  {451, FontWeight::medium},
                          {550, FontWeight::medium},  {600, FontWeight::semibold}, {650, FontWeight::semibold},
                          {651, FontWeight::bold},    {900, FontWeight::bold}};
    // Weights up to 450 are regular, 451 to 550 medium, 600 to 650 semibold, and 651 and above
    // bold.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        EXPECT_EQ(fontWeight(c.weight), c.bucket);
    }
}

TEST(JapaneseMetrics, WidthsAreRoundedUpAndCachedByKind)
{
    FixedFonts fonts;
    fonts.measurer->advances.insert(QStringLiteral("a"), 0.55);
    const JapaneseMetrics m(17, 400, *fonts.cache);
    EXPECT_EQ(m.baseWidth(QStringLiteral("a")), 10);  // 9.35
    // Three kana at the ruby size of 9 advance 9 each, giving 27.
    EXPECT_EQ(m.rubyWidth(QStringLiteral("きょう"), 9), 27);
    EXPECT_EQ(m.rubyWidth(QStringLiteral("きょう"), 7.5), 23);  // 22.5
    // A reading at the metrics' own ruby size and at another size never share a key.
    const auto& widths = fonts.cache->widthCache;
    // A reading at the metrics' own ruby size is keyed under the metrics key, while one at another
    // size is keyed by that size alone.
    EXPECT_EQ(widths.value(QStringLiteral("17.0/400.0/ruby/きょう")), 27);
    EXPECT_EQ(widths.value(QStringLiteral("ruby/7.5/きょう")), 23);
    EXPECT_EQ(widths.value(QStringLiteral("17.0/400.0/a")), 10);

    // A cached width is returned as stored, whatever the measurer says later.
    fonts.measurer->advances.insert(QStringLiteral("a"), 2);
    // The 10 comes back even though "a" would now measure 34 at 17 points.
    EXPECT_EQ(m.baseWidth(QStringLiteral("a")), 10);
    EXPECT_EQ(m.rubyEm(9), 9);
}

TEST(JapaneseMetrics, DecimalTextOfKeys)
{
    // Whole numbers get a ".0", and other values get the shortest digits that read back as the
    // same double.
    EXPECT_EQ(JapaneseMetrics::decimalText(17), QStringLiteral("17.0"));
    EXPECT_EQ(JapaneseMetrics::decimalText(13.5), QStringLiteral("13.5"));
    EXPECT_EQ(JapaneseMetrics::decimalText(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(JapaneseMetrics::decimalText(1.0 / 3), QStringLiteral("0.3333333333333333"));
    // The rounding error of 0.1 + 0.2 shows in its text, so it and 0.3 make different keys.
    EXPECT_NE(JapaneseMetrics::decimalText(0.1 + 0.2), JapaneseMetrics::decimalText(0.3));
}

TEST(JapaneseMetrics, DigitKerningPullsACounterIn)
{
    FixedFonts fonts;
    // At 20 points a digit advances 10 with its ink at 1–9; 時 advances 20 with ink 2–18
    // after it: an ink gap of 3 against a target of 1 (5 % of the size).
    const MeasureFont font{20, FontWeight::regular};
    EXPECT_EQ(JapaneseMetrics::inkGap(QStringLiteral("3"), QStringLiteral("時"), font, *fonts.measurer), 3);
    // The gap of 3 over the target of 1 gives a kern of -2 on the Character at 0, one UTF-16 unit
    // long.
    EXPECT_EQ(JapaneseMetrics::digitKerns(QStringLiteral("3時"), font, *fonts.measurer),
              (QList<CharacterKern>{{0, 1, -2}}));
    // Only the digit just before 時, at index 1, is kerned; the digit before another digit is not.
    EXPECT_EQ(JapaneseMetrics::digitKerns(QStringLiteral("10時半"), font, *fonts.measurer),
              (QList<CharacterKern>{{1, 1, -2}}));
    // A full-width digit followed by the long-vowel mark also gets one kern.
    EXPECT_EQ(JapaneseMetrics::digitKerns(QStringLiteral("３ー"), font, *fonts.measurer).size(), 1);

    // A digit followed by another digit, a comma, a stop, a Latin letter, a space or a symbol gets
    // no kern, and neither does a digit after 時 or empty text.
    const char* none[] = {"30", "3,0", "3，", "3。", "3a", "3 ", "33", "時3", "3+", ""};
    for (const char* text : none) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(JapaneseMetrics::digitKerns(QString::fromUtf8(text), font, *fonts.measurer).isEmpty());
    }

    // A gap already at or under the target gives nothing.
    fonts.measurer->advances.insert(QStringLiteral("3"), 0.1);
    fonts.measurer->advances.insert(QStringLiteral("時"), 0.3);
    EXPECT_TRUE(JapaneseMetrics::digitKerns(QStringLiteral("3時"), font, *fonts.measurer).isEmpty());
}

TEST(JapaneseMetrics, KernedBaseWidthHasItsOwnKey)
{
    FixedFonts fonts;
    const JapaneseMetrics m(20, 400, *fonts.cache);
    // 10 for the digit and 20 for 時 give 30 unkerned; the kern of -2 gives 28, stored under its
    // own "kern/" key.
    EXPECT_EQ(m.baseWidth(QStringLiteral("3時")), 30);
    EXPECT_EQ(m.baseWidth(QStringLiteral("3時"), true), 28);
    EXPECT_EQ(fonts.cache->widthCache.value(QStringLiteral("20.0/400.0/kern/3時")), 28);
}

TEST(JapaneseMetrics, InkGapNeedsExactlyTwoGlyphs)
{
    FixedFonts fonts;
    const MeasureFont font{20, FontWeight::regular};
    // あ has ink from 2 to 18 and い from 22 to 38, a gap of 4; a first text of two glyphs gives 0.
    EXPECT_EQ(JapaneseMetrics::inkGap(QStringLiteral("あ"), QStringLiteral("い"), font, *fonts.measurer), 4);
    EXPECT_EQ(JapaneseMetrics::inkGap(QStringLiteral("あい"), QStringLiteral("う"), font, *fonts.measurer), 0);
}

}
