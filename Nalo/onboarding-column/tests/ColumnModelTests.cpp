/*
 * Tests OnboardingColumnModel at two levels. Table-driven cases cover its static rules: fade-in,
 * controls by beat, hold flags, press gating, and instruction and understood timing. Further tests
 * bind the model to a real onboarding flow on virtual time through ColumnTest. They move the frame
 * with setNow and check that opacities and visibility switch at the moments the rules predict.
 */
#include "ColumnFixture.h"

#include "OnboardingColumnModel.h"

#include <cmath>

namespace {

using Model = OnboardingColumnModel;
using PhaseKind = SpeakingSession::PhaseKind;

// MARK: - The fade-in rule

struct FadeCase {
    const char* name;
    std::optional<double> elapsed;
    double delay;
    double duration;
    bool reduce;
    double opacity;
};

class FadeIn : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeIn, EasesOutAfterItsDelay)
{
    const FadeCase& c = GetParam();
    EXPECT_NEAR(Model::fadeIn(c.elapsed, c.delay, c.duration, c.reduce), c.opacity, 1e-9);
}

// In HalfwayIsEasedOut, 0.25 s into a 0.5 s duration is progress 0.5, eased to 0.875. The reduced
// cases ignore the 2 s duration: 0.15 s past the delay gives 0.15 / 0.3 = 0.5, and 0.3 s gives a
// whole fade.
INSTANTIATE_TEST_SUITE_P(Cases, FadeIn,
                         ::testing::Values(FadeCase{"MissingMark", std::nullopt, 0, 0.5, false, 0},
                                           FadeCase{"BeforeTheDelay", 1.0, 1.1, 0.45, false, 0},
                                           FadeCase{"AtTheDelay", 1.1, 1.1, 0.45, false, 0},
                                           FadeCase{"HalfwayIsEasedOut", 1.25, 1.0, 0.5, false, 0.875},
                                           FadeCase{"Whole", 3.0, 1.0, 0.5, false, 1},
                                           FadeCase{"ReducedIsLinearOverAThirdOfASecond", 1.15, 1.0, 2.0, true, 0.5},
                                           FadeCase{"ReducedIsWholeAfterThatThird", 1.3, 1.0, 2.0, true, 1},
                                           FadeCase{"ReducedBeforeTheDelay", 0.9, 1.0, 0.5, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// MARK: - Controls by beat

TEST(ColumnControls, EachBeatOffersItsOwnControls)
{
    // Beats without controls expect an empty string, matching the switch's fall-through.
    const QList<std::pair<Beat, const char*>> speaking{
        {Beat::name, "begin"},          {Beat::promise, ""},       {Beat::hearHer, ""},
        {Beat::microphone, "consent"},  {Beat::yourOrder, "hold"}, {Beat::sheAsks, ""},
        {Beat::yourAnswer, "hold"},     {Beat::coffee, ""},        {Beat::hearYourself, "continue"},
        {Beat::howItContinues, "start"}};
    for (const auto& [beat, controls] : speaking)
        EXPECT_EQ(Model::controlsFor(beat, false, false), QString::fromLatin1(controls)) << int(beat);
    // Saying it in the head, or without a microphone, the order beats reveal and self-check.
    EXPECT_EQ(Model::controlsFor(Beat::yourOrder, true, false), QStringLiteral("inHead"));
    EXPECT_EQ(Model::controlsFor(Beat::yourAnswer, false, true), QStringLiteral("inHead"));
    // hearYourself is not a speaking beat, so neither flag changes its continue button.
    EXPECT_EQ(Model::controlsFor(Beat::hearYourself, true, true), QStringLiteral("continue"));
}

// MARK: - The hold-to-talk control

struct HoldCase {
    const char* name;
    PhaseKind phase;
    bool holdBlocked;
    bool tilesReady;
    Model::HoldFlags flags;
};

class HoldFlags : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldFlags, FollowThePhaseAndTheFlow)
{
    const HoldCase& c = GetParam();
    EXPECT_EQ(Model::holdFlagsFor(c.phase, c.holdBlocked, c.tilesReady), c.flags);
}

// Checking is the only phase where a blocked control stays undimmed, though it is still disabled.
// Ready tiles empty the label, while a result without tiles keeps the control live.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoldFlags,
    ::testing::Values(
        HoldCase{"Idle", PhaseKind::idle, false, false, {false, false, false, false, "Hold to talk"}},
        HoldCase{"Listening", PhaseKind::listening, false, false, {true, false, false, false, "Listening"}},
        HoldCase{
            "BlockedIsGreyAndSaysListenFirst", PhaseKind::idle, true, false, {false, true, true, true, "Listen first"}},
        HoldCase{"BlockedWhileCheckingStaysBlackButDisabled",
                 PhaseKind::checking,
                 true,
                 false,
                 {false, true, false, true, "Listen first"}},
        HoldCase{"TilesReadyHidesTheLabel", PhaseKind::result, false, true, {false, false, true, true, ""}},
        HoldCase{"AfterACloseTakeStillTalks",
                 PhaseKind::result,
                 false,
                 false,
                 {false, false, false, false, "Hold to talk"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HoldPress, OnlyAnIdleOrFinishedSessionTakesAPress)
{
    EXPECT_TRUE(Model::pressSendsFor(false, PhaseKind::idle));
    EXPECT_TRUE(Model::pressSendsFor(false, PhaseKind::result));
    EXPECT_FALSE(Model::pressSendsFor(false, PhaseKind::listening));
    EXPECT_FALSE(Model::pressSendsFor(false, PhaseKind::checking));
    // Once drawn listening, moving the held pointer sends nothing.
    EXPECT_FALSE(Model::pressSendsFor(true, PhaseKind::idle));
}

// MARK: - The talk area

TEST(TalkArea, TheInstructionLeavesForGoodSoonAfterTheFirstPress)
{
    EXPECT_TRUE(Model::instructionShownFor(Beat::yourOrder, false, std::nullopt));
    EXPECT_TRUE(Model::instructionShownFor(Beat::yourOrder, false, 0.59));
    // The 0.6 s limit is exclusive: 0.59 still shows and 0.6 does not.
    EXPECT_FALSE(Model::instructionShownFor(Beat::yourOrder, false, 0.6));
    EXPECT_FALSE(Model::instructionShownFor(Beat::yourOrder, false, 40));
    EXPECT_FALSE(Model::instructionShownFor(Beat::yourOrder, true, std::nullopt));
    EXPECT_FALSE(Model::instructionShownFor(Beat::yourAnswer, false, std::nullopt));
}

struct UnderstoodCase {
    const char* name;
    std::optional<double> sinceTiles;
    qint64 tiles;
    bool reduce;
    double opacity;
};

class Understood : public ::testing::TestWithParam<UnderstoodCase> {};

TEST_P(Understood, WaitsForTheLastTileToLand)
{
    const UnderstoodCase& c = GetParam();
    EXPECT_NEAR(Model::understoodOpacityFor(c.sinceTiles, c.tiles, c.reduce), c.opacity, 1e-6);
}

// Four tiles settle at 1.81 s, so 1.80 is just before; 0.175 s later is half of 0.35, eased to
// 0.875. Zero tiles use the one-tile settle of 0.91 s. Reduced, the settle is 0.54 s and the fade
// is linear over 0.3 s, so 0.69 gives 0.5 and 0.84 gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, Understood,
                         ::testing::Values(UnderstoodCase{"NoTilesMark", std::nullopt, 4, false, 0},
                                           UnderstoodCase{"FourTilesJustBefore", 1.80, 4, false, 0},
                                           UnderstoodCase{"FourTilesHalfway", 1.81 + 0.175, 4, false, 0.875},
                                           UnderstoodCase{"FourTilesWhole", 1.81 + 0.35, 4, false, 1},
                                           UnderstoodCase{"NoTilesCountsAsOne", 0.91 + 0.35, 0, false, 1},
                                           UnderstoodCase{"ReducedFourTilesJustBefore", 0.53, 4, true, 0},
                                           UnderstoodCase{"ReducedFourTilesHalfway", 0.69, 4, true, 0.5},
                                           UnderstoodCase{"ReducedFourTilesWhole", 0.84, 4, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// MARK: - Over a running flow

class ColumnOverFlow : public ColumnTest {
public:
    Model model;
    // Feeds the scheduler's virtual time, in seconds, as the model's frame moment.
    void frame() { model.setNow(seconds()); }
};

TEST_F(ColumnOverFlow, BeginFadesInLateAndTakesClicksAfterSixSeconds)
{
    model.setFlow(&flow());
    // Offsets are measured from the virtual moment of setFlow, which the expected values treat as
    // the appear mark.
    const double appear = seconds();
    const auto at = [&](double t) {
        model.setNow(appear + t);
        return std::pair{model.primaryOpacity(), model.primaryTakesClicks()};
    };
    EXPECT_EQ(model.controls(), QStringLiteral("begin"));
    EXPECT_EQ(model.primaryTitle(), QStringLiteral("Begin"));
    EXPECT_EQ(at(5.9), std::pair(0.0, false));
    // Between 6 and 6.4 s, Begin takes clicks while still fully transparent.
    EXPECT_EQ(at(6.1), std::pair(0.0, true));
    EXPECT_EQ(at(6.4), std::pair(0.0, true));
    // 6.65 s is 0.25 s into the 0.5 s fade: progress 0.5, eased to 0.875.
    EXPECT_NEAR(at(6.65).first, 0.875, 1e-6);
    EXPECT_NEAR(at(6.9).first, 1, 1e-9);
    model.setReduce(true);
    // Reduced: 0.15 s past the 6.4 s delay over 0.3 s gives 0.5, and 6.7 s is whole.
    EXPECT_NEAR(at(6.55).first, 0.5, 1e-6);
    EXPECT_NEAR(at(6.7).first, 1, 1e-9);
}

TEST_F(ColumnOverFlow, TheInstructionShowsOnceTheLineIsHeardAndGoesAfterTheFirstPress)
{
    flow().goTo(Beat::yourOrder);
    model.setFlow(&flow());
    frame();
    EXPECT_TRUE(model.instructionShown());
    // Before the line is heard, the instruction is present but transparent and the hold control is
    // blocked.
    EXPECT_EQ(model.instructionOpacity(), 0);
    // The narrow wording: no Space key.
    EXPECT_EQ(model.instructionTitle(), QStringLiteral("Hold, and order a hot coffee."));
    EXPECT_EQ(model.instructionLine(), QStringLiteral("Listen, then hold and say it."));
    EXPECT_EQ(model.holdLabel(), QStringLiteral("Listen first"));

    screen->appear();
    ASSERT_TRUE(settle([&] { return flow().lineHeard(); }));
    frame();
    EXPECT_EQ(model.instructionOpacity(), 1);
    EXPECT_EQ(model.holdLabel(), QStringLiteral("Hold to talk"));

    QPointer<SpeakingSession> session = flow().speaking();
    ASSERT_TRUE(run(session->press()));
    frame();
    EXPECT_TRUE(model.holdListening());
    // Right after the press the pressedOnce age is under 0.6 s, so the instruction stays.
    EXPECT_TRUE(model.instructionShown());
    scheduler.advance(600ms);
    frame();
    // Exactly 600 ms later it is gone, and the release does not bring it back.
    EXPECT_FALSE(model.instructionShown());
    ASSERT_TRUE(run(session->release()));
    frame();
    EXPECT_FALSE(model.instructionShown());
}

TEST_F(ColumnOverFlow, UnderstoodIsPresentAtOnceAndFadesInAfterTheTilesLand)
{
    flow().goTo(Beat::yourAnswer);
    model.setFlow(&flow());
    SpeechOutcome understood;
    understood.kind = SpeechOutcome::Kind::understood;
    flow().handleOutcome(understood);
    frame();
    const qint64 tiles = flow().tilesOf(int(Beat::yourAnswer)).size();
    ASSERT_GT(tiles, 0);
    ASSERT_TRUE(flow().marks().contains(QStringLiteral("tiles2")));
    EXPECT_TRUE(model.understoodShown());
    // Shown at once, but transparent until the tiles have landed.
    EXPECT_EQ(model.understoodOpacity(), 0);
    EXPECT_FALSE(model.instructionShown());
    // The landing time the settle delay is expected to give: 0.91 s plus 0.3 s for each tile after
    // the first.
    const double landed = 0.91 + 0.3 * double(tiles - 1);
    model.setNow(seconds() + landed - 0.01);
    EXPECT_EQ(model.understoodOpacity(), 0);
    model.setNow(seconds() + landed + 0.35);
    // 0.35 s after landing, the fade is complete.
    EXPECT_NEAR(model.understoodOpacity(), 1, 1e-9);
}

}
