/*
 * Timing tests for the beats. Each test drives the flow through a beat on the fixture's scheduler,
 * then checks within one tick when marks such as l1, l1End, y or row0You were set and when the
 * beat moved on. They cover the promise, the welcome's pause and hold, replays at natural then
 * slow speed, the model line, refusals of againYours, the question and coffee holds, and row
 * playback with its cancellation.
 */
#include "OnboardingFixture.h"
#include "Player.h"

namespace {
constexpr double tick = 0.006;  // the test's steps of 5 ms, rounded up
}

TEST_F(OnboardingTest, ThePromiseHoldsItsTimeUnlessBeatsAreHeld)
{
    for (const bool holds : {false, true}) {
        model.reset();
        flow.reset();
        // With holdsBeats set, the promise stays put however far the scheduler advances. Without
        // it, the flow moves to hearHer 3.9 s after begin.
        f().holdsBeats = holds;
        flow->begin();
        const double start = seconds();
        runBeats();
        if (holds)
            scheduler.advance(10s);
        else
            settle([&] { return flow->beat() != Beat::promise; }, 10s);
        if (holds) {
            EXPECT_EQ(flow->beat(), Beat::promise);
        } else {
            EXPECT_EQ(flow->beat(), Beat::hearHer);
            EXPECT_NEAR(seconds() - start, 3.9, tick);
        }
    }
}

TEST_F(OnboardingTest, TheWelcomeStartsAfterAPauseAndMovesOnItsHoldAfterTheLineEnds)
{
    f().setBeat(Beat::hearHer);
    const double start = seconds();
    runBeats();
    ASSERT_TRUE(settle([&] { return flow->marks().contains(QStringLiteral("l1End")); }));
    EXPECT_NEAR(at("l1") - start, 0.7, tick);
    ASSERT_TRUE(settle([&] { return flow->beat() != Beat::hearHer; }));
    // Measured from the end of the line: more than 4.8 s must pass before the beat changes.
    const double after = seconds() - at("l1End");
    EXPECT_GT(after, 4.8);
    EXPECT_LE(after, 5.0 + tick);  // the next 0.2 s poll past the hold
    EXPECT_EQ(flow->beat(), Beat::yourOrder);
}

TEST_F(OnboardingTest, AskingAgainRestartsTheWelcomeHoldAndSlowsFromTheSecondTime)
{
    f().setBeat(Beat::hearHer);
    runBeats();
    ASSERT_TRUE(settle([&] { return flow->marks().contains(QStringLiteral("l1End")); }));
    const double firstEnd = at("l1End");
    // Asking again 2 s into the hold restarts it from the replay's end, so more than 4.8 s must
    // follow that end.
    scheduler.advance(2s);
    flow->again();
    ASSERT_TRUE(settle([&] { return at("l1End") > firstEnd; }));
    EXPECT_TRUE(flow->marks().contains(QStringLiteral("l1SpeedN")));
    EXPECT_FALSE(flow->marks().contains(QStringLiteral("l1SpeedS")));
    const double naturalLength = at("l1End") - at("l1");
    const double replayEnd = at("l1End");
    ASSERT_TRUE(settle([&] { return flow->beat() != Beat::hearHer; }));
    EXPECT_GT(seconds() - replayEnd, 4.8);

    runner.reset();  // nothing else plays meanwhile
    flow->again();   // any later beat: slow
    ASSERT_TRUE(settle([&] { return flow->marks().contains(QStringLiteral("l1SpeedS")); }));
    ASSERT_TRUE(settle([&] { return !app().player().playingID(); }));
    // The slow replay must last longer than the natural one measured above.
    EXPECT_GT(at("l1End") - at("l1"), naturalLength);
}

TEST_F(OnboardingTest, TheModelLinePlaysAndCountsAsHeardOnlyOnItsOwnBeat)
{
    enter(Beat::yourOrder);
    const double start = seconds();
    runBeats();
    ASSERT_TRUE(settle([&] { return flow->lineHeard(); }));
    EXPECT_NEAR(at("y") - start, 0.6, tick);
    EXPECT_GE(at("yEnd"), at("y"));

    flow->goTo(Beat::yourAnswer);
    ASSERT_TRUE(settle(
        [&] { return flow->marks().moment(QStringLiteral("y")) > flow->marks().moment(QStringLiteral("yEnd")); }));
    flow->goOn();  // no miss: nothing
    flow->finish(true);
    settle([&] { return !app().player().playingID(); }, 5s);
    EXPECT_FALSE(flow->lineHeard());
}

TEST_F(OnboardingTest, AgainYoursIsRefusedOnceTheAnswerIsUnderstoodOrOffTheOrderBeats)
{
    f().setBeat(Beat::sheAsks);
    flow->againYours();
    turn();
    // On sheAsks, againYours plays nothing, so no y mark appears.
    EXPECT_FALSE(flow->marks().contains(QStringLiteral("y")));
    enter(Beat::yourOrder);
    flow->againYours();
    ASSERT_TRUE(settle([&] { return flow->lineHeard(); }));
    ASSERT_TRUE(say());
    ASSERT_EQ(flow->outcomeName(), QStringLiteral("understood"));
    const auto y = flow->marks().moment(QStringLiteral("y"));
    flow->againYours();
    turn();
    // Once the answer is understood, againYours leaves y's moment unchanged.
    EXPECT_EQ(flow->marks().moment(QStringLiteral("y")), y);
}

TEST_F(OnboardingTest, TheQuestionMovesOnAfterItsLineAndTheCoffeeAfterItsHold)
{
    f().setBeat(Beat::sheAsks);
    const double start = seconds();
    runBeats();
    ASSERT_TRUE(settle([&] { return flow->beat() != Beat::sheAsks; }));
    EXPECT_NEAR(at("l2") - start, 0.7, tick);
    // The question moves on 3.6 s after its line ends.
    EXPECT_NEAR(seconds() - at("l2End"), 3.6, tick);
    EXPECT_EQ(flow->beat(), Beat::yourAnswer);

    // The coffee lasts its hold from its start, but at least 0.5 s after the served line.
    for (const bool shortHold : {false, true}) {
        runner.reset();
        model.reset();
        flow.reset();
        f().setBeat(Beat::coffee);
        // A 0.5 s hold is outlasted by the served line, so the beat ends 0.5 s after l3End. The
        // default hold ends 9.0 s after the coffee began.
        if (shortHold) flow->coffeeHold = 0.5;
        const double coffee = seconds();
        runBeats();
        ASSERT_TRUE(settle([&] { return flow->beat() != Beat::coffee; }));
        EXPECT_NEAR(at("l3") - coffee, 0.4, tick);
        if (shortHold)
            EXPECT_NEAR(seconds() - at("l3End"), 0.5, tick);
        else
            EXPECT_NEAR(seconds() - coffee, 9.0, tick);
        EXPECT_EQ(flow->beat(), Beat::hearYourself);
    }
}

TEST_F(OnboardingTest, RowsPlayTheTakeThenTheCourseLine)
{
    enter(Beat::yourOrder);
    ASSERT_TRUE(say());
    ASSERT_TRUE(flow->takes().contains(Beat::yourOrder));
    flow->setBeat(Beat::hearYourself);
    const double start = seconds();
    runBeats();
    ASSERT_TRUE(settle([&] { return flow->marks().contains(QStringLiteral("row0Her")); }));
    EXPECT_NEAR(at("row0You") - start, 0.9, tick);
    EXPECT_GT(at("row0Her") - at("row0You"), 1.0);  // the 1.4 s take, then 0.15 s

    // No take for the answer: the course line at once.
    const double tap = seconds();
    flow->playRow(1);
    ASSERT_TRUE(settle([&] { return flow->marks().contains(QStringLiteral("row1Her")); }));
    // With no take for the answer, the course line starts within a tick of the tap, and no row1You
    // mark is made.
    EXPECT_NEAR(at("row1Her") - tap, 0.0, tick);
    EXPECT_FALSE(flow->marks().contains(QStringLiteral("row1You")));

    // Finishing cancels a row under way.
    flow->playRow(0);
    turn();
    const double you = at("row0You");
    flow->finish(false);
    scheduler.advance(3s);
    // row0Her keeps its moment from the first play, which is older than this row's row0You:
    // finishing stopped the row before its course line.
    EXPECT_LT(at("row0Her"), you);
}
