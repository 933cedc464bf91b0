#include "CafePhoto.h"

#include <gtest/gtest.h>

namespace {
const QSizeF stage(1000, 680);
}

TEST(CafePhoto, TheCupRestFollowsThePhotographNotTheStage)
{
    const CafePhoto& cafe = CafePhoto::cafe();
    // The stage's own proportions: the wider photograph is cropped left and right.
    const QRectF fill = cafe.fill(QSizeF(1000, 680));
    EXPECT_EQ(fill.height(), 680);
    EXPECT_NEAR(fill.width(), 680 * cafe.aspect, 1e-9);
    EXPECT_LT(fill.x(), 0);
    const CupRest rest = cafe.cupRest(QSizeF(1000, 680), stage);
    EXPECT_NEAR(rest.saucer.x(), fill.x() + cafe.cup.x() * fill.width(), 1e-9);
    EXPECT_NEAR(rest.saucer.y(), 0.80078125 * 680, 1e-9);
    EXPECT_NEAR(rest.scale, cafe.saucerWidth * fill.width() / 176, 1e-9);
    EXPECT_NEAR(*cafe.wallLine(QSizeF(1000, 680), stage), 0.39 * 680, 1e-9);

    // A larger window of the same proportions: the same rest.
    const CupRest larger = cafe.cupRest(QSizeF(2000, 1360), stage);
    EXPECT_NEAR(larger.saucer.x(), rest.saucer.x(), 1e-9);
    EXPECT_NEAR(larger.saucer.y(), rest.saucer.y(), 1e-9);
    EXPECT_NEAR(larger.scale, rest.scale, 1e-9);

    // A very wide window: cropped top and bottom, the stage letterboxed at the sides,
    // and the saucer still on the photographed saucer.
    const QSizeF wide(2400, 700);
    const QRectF wideFill = cafe.fill(wide);
    EXPECT_NEAR(wideFill.height(), 2400 / cafe.aspect, 1e-9);
    EXPECT_LT(wideFill.y(), 0);
    const CupRest wideRest = cafe.cupRest(wide, stage);
    const double k = CafePhoto::stageScale(wide, stage);
    const QPointF origin = CafePhoto::stageOrigin(wide, stage);
    EXPECT_GT(origin.x(), 0);
    EXPECT_NEAR(origin.x() + wideRest.saucer.x() * k, wideFill.x() + cafe.cup.x() * wideFill.width(), 1e-9);
    EXPECT_NEAR(origin.y() + wideRest.saucer.y() * k, wideFill.y() + cafe.cup.y() * wideFill.height(), 1e-9);

    CafePhoto bare = cafe;
    bare.wall.reset();
    EXPECT_FALSE(bare.wallLine(wide, stage));
}

TEST(CafePhoto, SoftAndRecededLook)
{
    const CafePhoto::Look sharp = CafePhoto::look(0, 0, 1.2);
    EXPECT_DOUBLE_EQ(sharp.blur, 0.6);
    EXPECT_DOUBLE_EQ(sharp.washTop, 0.55);
    EXPECT_DOUBLE_EQ(sharp.washMiddle, 0);
    const CafePhoto::Look full = CafePhoto::look(1, 1, 1);
    EXPECT_DOUBLE_EQ(full.blur, 19.5);
    EXPECT_DOUBLE_EQ(full.saturation, 0.88);
    EXPECT_GE(full.veil, 0.55);
}
