/*
 * Checks how ColumnFit chooses a text size and scale for the column. The tests cover the size
 * table, the candidate list from the learner's text size down to the standard size, and the pure
 * choose rule. They also cover the object that keeps recorded heights and a room and recomputes
 * its fit. Each parameterised case gives measured heights per size, the room, the text size and
 * the expected size and scale.
 */
#include "ColumnFit.h"

#include "SignalCounter.h"

#include <gtest/gtest.h>

namespace {

using Size = ColumnFit::Size;

struct FitCase {
    const char* name;
    QMap<qint64, double> heights;
    QSizeF room;
    qint64 textSize;
    ColumnFit::Fit fit;
};

class FitChoice : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitChoice, PicksTheLargestSizeThatFitsThenScales)
{
    const FitCase& c = GetParam();
    const ColumnFit::Fit fit = ColumnFit::choose(c.heights, c.room, c.textSize);
    EXPECT_EQ(fit.size, c.fit.size);
    EXPECT_NEAR(fit.scale, c.fit.scale, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitChoice,
    ::testing::Values(
        FitCase{"FirstLayoutShowsTheSmallestCandidateUnscaled", {}, {0, 0}, Size::xxxLarge, {Size::large, 1}},
        FitCase{"LargestWithinTheRoom",
                {{Size::xxxLarge, 900}, {Size::xxLarge, 801}, {Size::xLarge, 760}, {Size::large, 700}},
                {393, 800},
                Size::xxxLarge,
                {Size::xLarge, 1}},
        FitCase{"HalfAPointOverStillFits",
                {{Size::xxxLarge, 900}, {Size::xxLarge, 800.5}},
                {393, 800},
                Size::xxxLarge,
                {Size::xxLarge, 1}},
        FitCase{"NoneFitsScalesTheSmallestToTheRoom",
                {{Size::xxxLarge, 1300}, {Size::xxLarge, 1200}, {Size::xLarge, 1100}, {Size::large, 1000}},
                {393, 600},
                Size::xxxLarge,
                {Size::large, 0.6}},
        FitCase{"AnUnmeasuredLargerSizeIsPassedOver", {{Size::large, 500}}, {393, 600}, Size::xLarge, {Size::large, 1}},
        FitCase{"BelowStandardHasNoCandidatesButKeepsAnEarlierMeasurement",
                {{Size::large, 1000}},
                {393, 800},
                Size::small,
                {Size::large, 0.8}},
        FitCase{"BelowStandardWithoutMeasurementIsUnscaled", {}, {393, 800}, Size::xSmall, {Size::large, 1}},
        FitCase{"NoRoomYetIsUnscaled", {{Size::large, 1000}}, {0, 0}, Size::large, {Size::large, 1}},
        FitCase{"AccessibilityThreeTopsOutAtAccessibilityOne",
                {{Size::accessibility3, 500}, {Size::accessibility1, 700}, {Size::xxxLarge, 650}},
                {393, 700},
                Size::accessibility3,
                {Size::accessibility1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitSizes, TwelveSizesFromTheBodySizesWithTheStandardAtThree)
{
    // The twelve values run from xSmall to accessibility5; index 3, the value 1, is large, the
    // standard size.
    const QList<double> expected{0.82, 0.88, 0.94, 1, 1.12, 1.24, 1.35, 1.65, 1.94, 2.35, 2.76, 3.12};
    ASSERT_EQ(ColumnFit::textScales().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(ColumnFit::textScales().at(i), expected.at(i)) << i;
    // The ceilings the rest of the program uses are sizes of the table.
    EXPECT_EQ(ColumnFit::sizeFor(1), Size::large);
    EXPECT_EQ(ColumnFit::sizeFor(1.65), Size::accessibility1);
    EXPECT_EQ(ColumnFit::sizeFor(2.35), Size::accessibility3);
    // The largest size not above the scale; extra small below every size.
    EXPECT_EQ(ColumnFit::sizeFor(1.3), Size::xxLarge);
    EXPECT_EQ(ColumnFit::sizeFor(0.5), Size::xSmall);
    EXPECT_EQ(ColumnFit::sizeFor(9), Size::accessibility5);
}

TEST(FitSizes, CandidatesRunFromTheTextSizeDownToTheStandardSize)
{
    EXPECT_EQ(ColumnFit::candidates(Size::xxxLarge),
              (QList<qint64>{Size::xxxLarge, Size::xxLarge, Size::xLarge, Size::large}));
    EXPECT_EQ(ColumnFit::candidates(Size::accessibility3).first(), Size::accessibility1);
    // accessibility5 gives accessibility1, xxxLarge, xxLarge, xLarge and large, five in all;
    // medium lies below the standard and has none.
    EXPECT_EQ(ColumnFit::candidates(Size::accessibility5).size(), 5);
    EXPECT_EQ(ColumnFit::candidates(Size::large), QList<qint64>{Size::large});
    EXPECT_TRUE(ColumnFit::candidates(Size::medium).isEmpty());
}

TEST(FitObject, MeasurementsAndRoomMoveTheChoiceAndHeightsAreKept)
{
    ColumnFit fit;
    fit.setTextScale(1.35);
    // A text scale of 1.35 is xxxLarge, yet before any height is recorded the fit rests on large,
    // unscaled.
    EXPECT_EQ(fit.candidateList(), (QList<int>{Size::xxxLarge, Size::xxLarge, Size::xLarge, Size::large}));
    EXPECT_EQ(fit.size(), Size::large);
    EXPECT_FALSE(fit.scaled());

    SignalCounter changes(&fit, &ColumnFit::fitChanged);
    fit.recordHeight(Size::xxxLarge, 900);
    fit.recordHeight(Size::xxLarge, 820);
    fit.recordHeight(Size::xLarge, 760);
    fit.recordHeight(Size::large, 720);
    fit.setRoom({393, 780});
    // At 780 tall, 900 and 820 are over and 760 fits, so the fit is xLarge with its table scale of
    // 1.12.
    EXPECT_EQ(fit.size(), Size::xLarge);
    EXPECT_DOUBLE_EQ(fit.sizeScale(), 1.12);
    EXPECT_GT(changes.count(), 0);

    // A short window: even the standard size is too tall, so it is scaled, laid out
    // wider by the same factor.
    fit.setRoom({393, 540});
    EXPECT_EQ(fit.size(), Size::large);
    // Large's 720 exceeds 540, so scale = 540 / 720 = 0.75 and the layout width = 393 / 0.75 =
    // 524.
    EXPECT_DOUBLE_EQ(fit.scale(), 0.75);
    EXPECT_TRUE(fit.scaled());
    EXPECT_DOUBLE_EQ(fit.layoutWidth(), 524);

    // Below the standard size nothing is measured any more, but the old height still counts.
    fit.setTextScale(0.88);
    EXPECT_TRUE(fit.candidateList().isEmpty());
    EXPECT_EQ(fit.size(), Size::large);
    // The room is unchanged and large's 720 is still recorded, so the 0.75 scale holds.
    EXPECT_DOUBLE_EQ(fit.scale(), 0.75);
    EXPECT_EQ(fit.heights().size(), 4);
}

}
