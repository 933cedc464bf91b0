#include "../../onboarding/tests/OnboardingFixture.h"

#include "OnboardingStageModel.h"
#include "PartnerCardModel.h"
#include "Player.h"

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
    if (first) { EXPECT_EQ(first->buttons(), 0); }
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

// The course has no recordings, so the voice says every line: the card writes her line
// on, fills its wave and holds the translation back over the length the voice plays.
TEST_F(StageModel, TheVoicesLengthTimesHerLineAndTheModelLine)
{
    options.mute = false;  // the silent sink plays each clip for its length on virtual time
    make();
    PartnerCardModel card;
    card.setFlow(flow.get());
    card.setLine(0);
    stage.setFlow(flow.get());
    const QString welcome = course.onboarding().welcome.id;
    // The flow has its lines rendered from the start.
    ASSERT_TRUE(settle([&] { return app().player().duration(welcome, AudioSpeed::natural).has_value(); }, 1s));
    ASSERT_TRUE(settle([&] { return stage.orderDuration() > 0; }, 1s));

    flow->setBeat(Beat::hearHer);
    runBeats();
    ASSERT_TRUE(settle([&] { return !output->played().empty(); }, 2s));
    const double length = output->played().back().clip.seconds();
    ASSERT_GT(length, 0.5);
    EXPECT_NEAR(at("l1"), seconds(), 1.0 / 60);  // the sound starts with the mark
    const auto cardAt = [&](double later) {
        scheduler.advance(std::chrono::duration<double>(later));
        card.setNow(flow->clockSeconds());
    };
    cardAt(length / 2);
    EXPECT_NEAR(card.duration(), length, 1.0 / 60);
    EXPECT_NEAR(card.writeOn().toDouble(), 0.5, 0.03);
    EXPECT_EQ(card.translationOpacity(), 0);  // not while she speaks
    cardAt(length / 2);
    EXPECT_NEAR(at("l1End") - at("l1"), length, 1.0 / 60);
    EXPECT_EQ(card.translationOpacity(), 0);
    cardAt(0.8);  // 0.3 s of waiting and 0.45 s of fading in
    EXPECT_EQ(card.translationOpacity(), 1);
    EXPECT_FALSE(card.writeOn().isValid());  // the line stands written

    // The learner's model line writes on over its own length.
    const double order = stage.orderDuration();
    flow->goTo(Beat::yourOrder);
    ASSERT_TRUE(settle([&] { return at("y") >= 0; }, 2s));
    EXPECT_NEAR(output->played().back().clip.seconds(), order, 1.0 / 60);
    frame(std::chrono::round<Duration>(std::chrono::duration<double>(order / 2)));
    EXPECT_NEAR(stage.orderWriteOn().toDouble(), 0.5, 0.03);
}
