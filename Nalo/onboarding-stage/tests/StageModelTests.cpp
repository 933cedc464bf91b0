#include "../../onboarding/tests/OnboardingFixture.h"

#include "OnboardingStageModel.h"

// The stage model on a flow without a window: what it reads of the flow each frame,
// the heights it keeps, and the hold it keeps on the speaking session.
class StageModel : public OnboardingTest {
public:
    OnboardingStageModel stage;

    void frame(Duration later = {})
    {
        if (later.count() > 0) scheduler.advance(later);
        stage.setNow(flow->clockSeconds());
    }
};

TEST_F(StageModel, MeasuredHeightsPlaceTheRowsFromTheNextFrame)
{
    make();
    stage.setFlow(flow.get());
    flow->setBeat(Beat::promise);
    frame(3s);
    flow->goTo(Beat::yourOrder);
    frame(2s);
    // Before the model line has ended the instruction waits 14 points low under the 330 row.
    EXPECT_EQ(stage.instruction().y, 330 + 18 + 14);
    stage.recordHeight(QStringLiteral("yours.0"), 300);
    frame(1ms);
    EXPECT_DOUBLE_EQ(StageGeometry::tileRowTop(stage.snapshot(), 0), 400);
    EXPECT_EQ(stage.orderCard().y, 84);
    EXPECT_TRUE(stage.orderCard().present);
    EXPECT_TRUE(stage.partnerCard().present);
    EXPECT_EQ(stage.partnerHeightKey(), QStringLiteral("her.0.true"));
    EXPECT_LT(stage.partnerCard().saturation, 1);
}

TEST_F(StageModel, HoldsTheAudioPathWhileTheHoldButtonShows)
{
    make();
    stage.setFlow(flow.get());
    flow->goTo(Beat::yourOrder);
    frame(1s);
    QPointer<SpeakingSession> first = flow->speaking();
    ASSERT_TRUE(stage.talk().present);
    turn();
    EXPECT_EQ(first->buttons(), 1);
    // A new beat brings a new session: the hold moves to it.
    flow->goTo(Beat::yourAnswer);
    frame(1s);
    turn();
    EXPECT_EQ(flow->speaking()->buttons(), 1);
    if (first) EXPECT_EQ(first->buttons(), 0);
    // The talk control leaves with the coffee: no hold.
    flow->goTo(Beat::coffee);
    frame(1s);
    turn();
    EXPECT_FALSE(stage.talk().present);
    EXPECT_EQ(flow->speaking()->buttons(), 0);
}

TEST_F(StageModel, SaidInTheHeadShowsTheSelfCheckAndNoHold)
{
    enter(Beat::yourOrder, /*inHead=*/true);
    stage.setFlow(flow.get());
    frame(1s);
    turn();
    EXPECT_TRUE(stage.showsSelfCheck());
    EXPECT_EQ(flow->speaking()->buttons(), 0);
    EXPECT_EQ(stage.instructionText(), QStringLiteral("Say it in your head, then reveal."));
}
