/*
 * Checks WaveformView::bars, which turns a list of peak levels into bar rectangles and an ink for
 * each. The arguments after the peaks are the tint, a playback progress, the bar width, the gap
 * and the view size. The number of bars that fit is (width + gap) / (bar width + gap); fewer peaks
 * than that give one bar per peak from the left, and more peaks are split into slices, each
 * showing its loudest value. Bars are centred vertically with a height proportional to the peak,
 * and the tint and progress choose each bar's ink.
 */
#include "WaveformView.h"

#include <gtest/gtest.h>

namespace {

using Ink = WaveformView::Ink;
using Tint = WaveformView::Tint;

// Levels cycle 0.25, 0.5, 0.75, 1.0, so bar heights are predictable from the index alone.
QList<float> ramp(qsizetype count)
{
    QList<float> peaks;
    for (qsizetype i = 0; i < count; ++i)
        peaks.append(float(i % 4 + 1) / 4.0f);
    return peaks;
}

TEST(WaveformView, FewerPeaksThanRoomDrawOneBarEachFromTheLeft)
{
    // Room for 40 bars of 3 with gaps of 2: (198 + 2) / 5.
    const auto bars = WaveformView::bars(ramp(20), Tint::Waiting, 0, 3, 2, QSizeF(198, 40));
    ASSERT_EQ(bars.size(), 20);
    EXPECT_EQ(bars[0].rect, QRectF(0, 15, 3, 10));   // a quarter of 40, centred
    // Bar 19 starts at 19 × (3 + 2) = 95 and, at level 1.0, is the full 40 tall.
    EXPECT_EQ(bars[19].rect, QRectF(95, 0, 3, 40));  // loudest fills the height
}

TEST(WaveformView, ManyPeaksShowTheLoudestOfEachSlice)
{
    QList<float> peaks(100, 0.1f);
    // Slice i covers peaks i × 10 to i × 10 + 9, and one peak in it is raised to 0.2 + 0.05 i;
    // every other peak stays at 0.1.
    for (int i = 0; i < 10; ++i)
        peaks[i * 10 + (i % 10)] = 0.2f + 0.05f * float(i);
    const auto bars = WaveformView::bars(peaks, Tint::Heard, 0, 3, 2, QSizeF(50, 100));  // room for 10
    ASSERT_EQ(bars.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bars[i].rect.height(), (0.2 + 0.05 * i) * 100, 1e-4);
        // With the Heard tint the ink is slate regardless of position.
        EXPECT_EQ(bars[i].ink, Ink::slate);
    }
}

TEST(WaveformView, UnevenSlicesCoverEveryPeak)
{
    // 7 peaks in 3 bars: slices [0,2) [2,4) [4,7); the last peak is the loudest.
    const QList<float> peaks{0, 0, 0, 0, 0, 0, 1};
    // (13 + 2) / 5 = 3 bars.
    const auto bars = WaveformView::bars(peaks, Tint::Waiting, 0, 3, 2, QSizeF(13, 10));
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars[2].rect.height(), 10);
    // The middle slice is silent yet still gets a height of 3, the minimum bar.
    EXPECT_EQ(bars[1].rect.height(), 3);
}

TEST(WaveformView, SilenceStillDrawsThreePointBars)
{
    const auto bars = WaveformView::bars(QList<float>(5, 0.0f), Tint::Waiting, 0, 4, 1, QSizeF(100, 30));
    ASSERT_EQ(bars.size(), 5);
    for (const auto& bar : bars)
        EXPECT_EQ(bar.rect, QRectF(bar.rect.x(), 13.5, 4, 3));
}

TEST(WaveformView, PlayedBarsAreThoseWhoseMiddleHasPassed)
{
    // (48 + 2) / 5 = 10 bars exactly, one per peak.
    const auto bars = WaveformView::bars(ramp(10), Tint::Playing, 0.5, 3, 2, QSizeF(48, 20));
    ASSERT_EQ(bars.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // With progress 0.5, bar i's middle at (i + 0.5) / 10 has passed for i up to 4, which are
        // drawn in accent; the rest are in rule.
        EXPECT_EQ(bars[i].ink, i < 5 ? Ink::accent : Ink::rule);
    }
    EXPECT_EQ(WaveformView::bars(ramp(10), Tint::Playing, 0.04, 3, 2, QSizeF(48, 20))[0].ink, Ink::rule);
    // Bar 0's middle is at 0.05: progress 0.04 has not reached it, while exactly 0.05 counts as
    // passed.
    EXPECT_EQ(WaveformView::bars(ramp(10), Tint::Playing, 0.05, 3, 2, QSizeF(48, 20))[0].ink, Ink::accent);
}

TEST(WaveformView, EdgeSizes)
{
    // (1 + 2) / 5 is 0, but one bar is still returned.
    EXPECT_EQ(WaveformView::bars(ramp(10), Tint::Waiting, 0, 3, 2, QSizeF(1, 20)).size(), 1);  // narrower than a bar
    EXPECT_TRUE(WaveformView::bars({}, Tint::Waiting, 0, 3, 2, QSizeF(100, 20)).isEmpty());
    EXPECT_EQ(WaveformView::bars(ramp(10), Tint::Waiting, 0, 0, 0, QSizeF(100, 20)).size(), 10);  // no pitch
}

}
