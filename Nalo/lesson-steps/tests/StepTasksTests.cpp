/*
 * Tests how StepTasks runs the timed work of each step view against a LessonModel: the pause
 * before the first listen plays the exchange, the pause before a prompt opens, and the partner
 * line that plays and then counts as heard on each your-turn item. Each test opens a fixture
 * lesson, builds StepTasks for one view kind, lets time pass with wait or settle, and checks the
 * model and the app's player. Destroying StepTasks or calling leave must cancel whatever is still
 * pending. Two tests check LessonModel alone: option states for an answer index outside the
 * options, and the item number after a requeue.
 */
#include "StepTasks.h"

#include "StepsFixture.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>

using View = StepTasks::View;

namespace {

// Runs the event loop until `window` has put `count` more frames on screen; the window
// draws in real time, the lesson's clock stands still meanwhile.
bool framesSwapped(QQuickWindow& window, int count)
{
    int frames = 0;
    // The counter lives on this stack frame, so the connection is cut before returning and the
    // lambda never touches it afterwards.
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; });
    QElapsedTimer timer;
    timer.start();
    // Ten seconds of real time bound the loop, so a window that never draws fails the assertion
    // instead of hanging; each pass waits at most 20 ms for events.
    while (frames < count && !timer.hasExpired(10000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(connection);
    return frames >= count;
}

}

TEST_F(StepTasksTest, FirstListenPlaysTheExchangeAfterSevenTenths)
{
    auto model = open("full");
    StepTasks tasks(*model, View::FirstListen);
    // 690 ms is just short of the seven-tenths pause and 710 ms just past it, so the start is
    // pinned from both sides within 20 ms.
    wait(690ms);
    EXPECT_FALSE(model->isPlayingExchange());
    wait(20ms);
    EXPECT_TRUE(model->isPlayingExchange());
    EXPECT_EQ(model->playingLine(), 0);
}

// Made inside its view, the first listen counts its pause from the first frame that shows
// the view, however late the window draws it: not from when the view was made, nor from a
// frame that showed something else.
TEST_F(StepTasksTest, FirstListenCountsItsPauseFromTheFrameThatShowsTheView)
{
    auto model = open("full");
    QQuickWindow window;
    window.resize(300, 200);
    QQuickItem view;
    view.setSize({300, 200});
    // Hidden at first, so the frames the window draws after show do not contain the view and must
    // not start the pause.
    view.setVisible(false);
    view.setParentItem(window.contentItem());
    StepTasks tasks(*model, View::FirstListen, &view);
    wait(1s);
    EXPECT_FALSE(model->isPlayingExchange()) << "played before the window drew anything";

    window.show();
    ASSERT_TRUE(framesSwapped(window, 1));
    wait(1s);
    EXPECT_FALSE(model->isPlayingExchange()) << "played after a frame without the view";

    // Only from here does a drawn frame show the view; the 700 ms are counted from that frame.
    view.setVisible(true);
    ASSERT_TRUE(framesSwapped(window, 1));
    wait(690ms);
    EXPECT_FALSE(model->isPlayingExchange());
    wait(20ms);
    EXPECT_TRUE(model->isPlayingExchange());
}

TEST_F(StepTasksTest, FirstListenStaysQuietWhenALineWasHeardOrTheLearnerStartedFirst)
{
    auto model = open("full");
    // One line heard by the learner beforehand is enough to keep the first listen from playing by
    // itself.
    model->playLine(1, false);
    ASSERT_TRUE(settle([&] { return model->heardLines().contains(1); }));
    {
        StepTasks tasks(*model, View::FirstListen);
        wait(1s);
        EXPECT_FALSE(model->isPlayingExchange());
        EXPECT_FALSE(model->playingLine());
    }

    // Started before the pause ends: the slow run is not replaced by a second one.
    auto fresh = open("again");
    StepTasks tasks(*fresh, View::FirstListen);
    // The learner starts a slow run at 300 ms; at 750 ms, past the pause, the first line is still
    // the one playing, so the pause did not start a second run over it.
    wait(300ms);
    fresh->playExchange(true);
    wait(450ms);
    EXPECT_TRUE(fresh->isPlayingExchange());
    EXPECT_EQ(app().player().playingID(), "l-a");
    EXPECT_EQ(fresh->playingLine(), 0);
}

TEST_F(StepTasksTest, LeavingTheFirstListenCancelsItsPlay)
{
    auto model = open("full");
    // Held in a unique_ptr so it can be destroyed at 400 ms, before the pause ends.
    auto tasks = std::make_unique<StepTasks>(*model, View::FirstListen);
    wait(400ms);
    tasks.reset();
    wait(1s);
    EXPECT_FALSE(model->isPlayingExchange());
}

TEST_F(StepTasksTest, APromptOpensAfterItsOwnPause)
{
    auto model = openAt("full", LessonStep::makeItYours);
    StepTasks tasks(*model, View::MakeItYours);
    // Nothing is open at once; item 0 opens by 310 ms.
    EXPECT_EQ(tasks.opened(), std::nullopt);
    wait(310ms);
    EXPECT_EQ(tasks.opened(), 0);
}

TEST_F(StepTasksTest, LeavingAPromptEarlyNeverOpensIt)
{
    auto model = openAt("full", LessonStep::makeItYours);
    auto tasks = std::make_unique<StepTasks>(*model, View::MakeItYours);
    wait(200ms);
    // leave alone, with the object still alive, must cancel the pending open too.
    tasks->leave();
    wait(500ms);
    EXPECT_EQ(tasks->opened(), std::nullopt);
}

TEST_F(StepTasksTest, ThePartnerPlaysAfterHalfASecondAndIsHeard)
{
    auto model = openAt("again", LessonStep::yourTurn);
    StepTasks tasks(*model, View::YourTurn);
    // Silent at 490 ms, playing at 510 ms; partnerHeard stays false while the clip plays and turns
    // true only once it ends.
    wait(490ms);
    EXPECT_FALSE(app().player().playingID());
    wait(20ms);
    EXPECT_EQ(app().player().playingID(), "t-partner");
    EXPECT_FALSE(model->partnerHeard());
    ASSERT_TRUE(settle([&] { return model->partnerHeard(); }));
}

TEST_F(StepTasksTest, TheSameLineAsTheNextItemPlaysAgain)
{
    auto model = openAt("again", LessonStep::yourTurn);
    StepTasks tasks(*model, View::YourTurn);
    ASSERT_TRUE(settle([&] { return model->partnerHeard(); }));
    // The "again" lesson has the same partner line at items 0 and 1; advancing clears
    // partnerHeard, and the line must play again rather than be skipped as already heard.
    model->advance();
    ASSERT_EQ(model->position().cursor, 1);
    ASSERT_EQ(model->currentExchange()->partner.id, "t-partner");
    EXPECT_FALSE(model->partnerHeard());
    wait(510ms);
    EXPECT_EQ(app().player().playingID(), "t-partner");
    ASSERT_TRUE(settle([&] { return model->partnerHeard(); }));
}

TEST_F(StepTasksTest, AnAnswerOutsideTheOptionsMakesEveryChoiceWrong)
{
    // -1 lies below the options and 4 one past the four of them, so neither equals any option
    // index.
    for (qint64 answer : {qint64(-1), qint64(4)}) {
        SCOPED_TRACE(answer);
        // The app model is dropped before the course is swapped, so each pass opens the lesson
        // with that pass's answer.
        appModel.reset();
        course = stepsCourse(answer);
        auto model = openAt("stray", LessonStep::listen, 0, 1);
        const QList<int> order = model->optionOrder();
        ASSERT_EQ(order.size(), 4);
        for (int option : order)
            EXPECT_EQ(model->optionState(option), LessonModel::OptionState::open);
        // With no right option, the first option shown turns wrongChoice and each other option
        // other; none can be right.
        model->answerQuestion(order.first());
        ASSERT_EQ(model->questionAnswer(), order.first());
        for (int option : order)
            EXPECT_EQ(model->optionState(option), option == order.first() ? LessonModel::OptionState::wrongChoice
                                                                          : LessonModel::OptionState::other);
    }
}

TEST_F(StepTasksTest, TheItemNumberStopsAtTheCountAfterARequeue)
{
    auto model = openAt("full", LessonStep::yourTurn);
    EXPECT_EQ(model->itemNumber(), 1);
    EXPECT_EQ(model->itemCount(LessonStep::yourTurn), 1);
    // requeue appends the current item, so the queue holds two entries while itemCount stays 1;
    // after advance the cursor is 1 and itemNumber gives min(1 + 1, 1) = 1.
    model->requeue();
    model->advance();
    ASSERT_FALSE(model->isFinished());
    EXPECT_EQ(model->itemNumber(), 1);
}
