#include "OnboardingTileRow.h"

#include "../../text-view/tests/FixedMeasurer.h"

#include <gtest/gtest.h>

namespace {
// The one-column arrangement's style.
const OnboardingTileRow::Style column{48, 22, 11, 393, 16, 0.74};
}

TEST(TileRow, FitsCentresAndKeepsRows)
{
    MeasureCache measures(std::make_unique<FixedMeasurer>());
    QHash<QString, OnboardingTileRow> rows;
    // Three words of 2, 1 and 4 ems at 22 pt: 44 + 22 + 88 + 6 × 11 padding + 2 × 11 gaps = 242, inside 361.
    const OnboardingTileRow fits =
        OnboardingTileRow::layout(QStringLiteral("お{水|みず} を ください"), column, 1, measures, rows);
    EXPECT_EQ(fits.fontSize, 22);
    EXPECT_EQ(fits.widths, (QList<double>{66, 44, 110}));
    EXPECT_EQ(fits.gap, 11);
    EXPECT_EQ(fits.xs.first(), (393 - 242) / 2.0);
    EXPECT_EQ(fits.xs[1], fits.xs[0] + 66 + 11);
    EXPECT_EQ(fits.height, 48);

    // Too long at 22 pt: the size shrinks until the row fits inside the margins.
    const QString longLine = QStringLiteral("すみません コーヒー を ひとつ おねがいします");
    const OnboardingTileRow shrunk = OnboardingTileRow::layout(longLine, column, 1, measures, rows);
    EXPECT_LT(shrunk.fontSize, 22);
    double extent = shrunk.gap * double(shrunk.widths.size() - 1);
    for (const double w : shrunk.widths)
        extent += w;
    EXPECT_LE(extent, 393 - 32 + 0.5);
    EXPECT_NEAR(shrunk.xs.first(), (393 - extent) / 2, 1e-9);
    EXPECT_NEAR(shrunk.height, 48 * shrunk.fontSize / 22, 1e-9);

    // Scaled rows multiply every measure but keep the fitted size; rows are kept.
    const OnboardingTileRow small =
        OnboardingTileRow::layout(QStringLiteral("お{水|みず} を ください"), column, 0.74, measures, rows);
    EXPECT_EQ(small.fontSize, 22);
    EXPECT_NEAR(small.widths[0], 66 * 0.74, 1e-9);
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(OnboardingTileRow::layout(longLine, column, 1, measures, rows), shrunk);
    EXPECT_EQ(rows.size(), 3);
    EXPECT_TRUE(OnboardingTileRow::layout(QString(), column, 1, measures, rows).widths.isEmpty());
}

TEST(LineWave, OneBumpPerWordAndNeverBelowThreePoints)
{
    EXPECT_TRUE(LineWaveHeights::heights(0, 3).isEmpty());
    const QList<double> bars = LineWaveHeights::heights(24, 3);
    ASSERT_EQ(bars.size(), 24);
    for (const double h : bars) {
        EXPECT_GE(h, 3);
        EXPECT_LE(h, 16);
    }
    // With one word the middle stands highest and the ends stay low.
    const QList<double> one = LineWaveHeights::heights(21, 0);
    EXPECT_GT(one[10], one[0] + 5);
    EXPECT_EQ(LineWaveHeights::heights(21, 1), one);
}
