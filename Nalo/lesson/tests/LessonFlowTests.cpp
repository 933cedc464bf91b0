/*
 * Drives LessonModel through the fixture course on virtual time: moving through and skipping
 * steps, saving and clearing positions, and jumping between reached steps. It also covers
 * restoring a position through QML bindings, repairing stored positions that make no sense,
 * requeuing an item, the canTalk gate and leaving mid-recording. Positions are checked both in the
 * app model and as reloaded from the defaults, so each change must be saved at once.
 */
#include "LessonFixture.h"
#include "Player.h"
#include "Recorder.h"
#include "TakeStore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

namespace {

using Step = LessonStep;

TEST_F(LessonTest, UnknownLessonMakesNoModel)
{
    // An id matching no lesson of the course gives a null model rather than a model for some
    // default lesson.
    EXPECT_FALSE(LessonModel::make(QStringLiteral("nowhere"), app()));
}

TEST_F(LessonTest, NewLessonStartsAtTheFirstListen)
{
    // A fresh lesson sits at the default position on item 1 and has no stored entry until it
    // moves.
    auto model = open("full");
    EXPECT_EQ(model->position(), LessonPosition{});
    EXPECT_EQ(model->itemNumber(), 1);
    EXPECT_EQ(model->unitLine(), QStringLiteral("Unit 1, Greetings"));
    EXPECT_FALSE(app().positions().contains(QStringLiteral("full")));  // nothing assigned yet
}

TEST_F(LessonTest, WalksEveryStepSavingThePositionThenFinishes)
{
    auto model = open("full");
    // The first advance leaves Listen for Say it, fills the queue with all three say-it items
    // (missing phrase included) and saves this in memory and in the defaults.
    model->advance();
    EXPECT_EQ(model->step(), Step::sayIt);
    EXPECT_EQ(model->position().queue, (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(model->position().reached, Step::sayIt);
    EXPECT_EQ(app().positions().value(QStringLiteral("full")), model->position());
    EXPECT_EQ(AppModel::loadPositions(defaults).value(QStringLiteral("full")), model->position());
    model->advance();
    model->advance();
    EXPECT_EQ(model->currentPhrase(), std::nullopt);  // "p-gone" is not in the course
    model->advance();
    EXPECT_EQ(model->step(), Step::makeItYours);
    model->advance();
    EXPECT_EQ(model->step(), Step::yourTurn);
    EXPECT_FALSE(model->isFinished());
    // The one prompt and the one exchange each take an advance, so this advance finishes: the
    // lesson is recorded complete and its saved position is dropped.
    model->advance();
    EXPECT_TRUE(model->isFinished());
    EXPECT_TRUE(app().progress().completedLessons.contains(QStringLiteral("full")));
    EXPECT_FALSE(app().positions().contains(QStringLiteral("full")));
    EXPECT_FALSE(AppModel::loadPositions(defaults).contains(QStringLiteral("full")));
    EXPECT_EQ(model->nextLessonID(), QStringLiteral("short"));
    EXPECT_EQ(model->openedUnitTitle(), std::nullopt);  // "short" still stands in the way

    // Done is done: nothing moves or saves any more.
    const LessonPosition last = model->position();
    model->advance();
    model->finish();
    EXPECT_EQ(model->position(), last);
    EXPECT_FALSE(app().positions().contains(QStringLiteral("full")));
}

TEST_F(LessonTest, StepsWithoutItemsAreSkippedAndAListenOnlyLessonFinishesOnAdvance)
{
    // full is completed through the progress directly, so finishing short leaves unit 1 done and
    // opens unit 2.
    auto full = open("full");
    LearnerProgress progress = app().progress();
    progress.completeLesson(QStringLiteral("full"), clock, app().calendar());
    app().setProgress(progress);

    auto listenOnly = open("short");
    listenOnly->advance();
    EXPECT_TRUE(listenOnly->isFinished());
    EXPECT_EQ(listenOnly->openedUnitTitle(), QStringLiteral("Unit 2, Shopping,"));
    EXPECT_EQ(listenOnly->nextLessonID(), QStringLiteral("seven"));
    EXPECT_TRUE(app().progress().openedUnits.contains(QStringLiteral("u2")));

    // A lesson already complete opens nothing the second time.
    auto again = open("short");
    again->advance();
    EXPECT_TRUE(again->isFinished());
    EXPECT_EQ(again->openedUnitTitle(), std::nullopt);
}

TEST_F(LessonTest, SayItStepOfAListenlessLessonComesAfterListen)
{
    // empty has no lines yet still starts on Listen. With a single say-it item and nothing later,
    // two advances finish it.
    auto model = open("empty");
    model->advance();
    EXPECT_EQ(model->step(), Step::sayIt);
    model->advance();
    EXPECT_TRUE(model->isFinished());
}

TEST_F(LessonTest, JumpsOnlyToReachedStepsAndBackToTheConversation)
{
    auto model = openAt("full", Step::makeItYours);
    model->jump(Step::yourTurn);  // not reached
    EXPECT_EQ(model->step(), Step::makeItYours);
    model->jump(Step::makeItYours);  // the current step
    EXPECT_EQ(model->step(), Step::makeItYours);

    auto position = model->position();
    position.step = Step::sayIt;
    // Going back to Say it rebuilds the queue and leaves reached where it was.
    model->jump(Step::sayIt);
    EXPECT_EQ(model->step(), Step::sayIt);
    EXPECT_EQ(model->position().queue, (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(model->position().reached, Step::makeItYours);

    // Cursor 0 and listen phase 0 are stored. Jumping to Listen sets phase 2, keeps Say it reached
    // and clears the queue.
    auto listen = openAt("seven", Step::sayIt, 0, 0);
    listen->jump(Step::listen);
    EXPECT_EQ(listen->position().listenPhase, 2);
    EXPECT_EQ(listen->position().reached, Step::sayIt);
    EXPECT_TRUE(listen->position().queue.isEmpty());
}

// The lesson screen makes its model in QML, where bindings read the model before it has
// looked its lesson up: a lesson reopened on Say it must not go on showing the start.
TEST_F(LessonTest, AModelMadeInQmlShowsItsBindingsTheRestoredPosition)
{
    auto positions = app().positions();
    // A saved position on Say it, which the bindings below are expected to show as item 2.
    positions.insert(QStringLiteral("full"), LessonPosition{Step::sayIt, 2, {0, 1, 2}, 1, {}, Step::sayIt});
    app().setPositions(positions);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The model gets only its app and lessonID properties, so the three bindings read it as QML
    // sets those properties.
    component.setData("import QtQuick\nimport Nalo\n"
                      "QtObject {\n"
                      "    id: root\n"
                      "    required property AppModel shared\n"
                      "    readonly property LessonModel lesson: LessonModel { app: root.shared; lessonID: \"full\" }\n"
                      "    readonly property int step: lesson.step\n"
                      "    readonly property int reached: lesson.reached\n"
                      "    readonly property int itemNumber: lesson.itemNumber\n"
                      "}",
                      QUrl(QStringLiteral("qrc:/RestoredLesson.qml")));
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{QStringLiteral("shared"), QVariant::fromValue(&app())}}));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("step").toInt(), int(Step::sayIt));
    EXPECT_EQ(root->property("reached").toInt(), int(Step::sayIt));
    EXPECT_EQ(root->property("itemNumber").toInt(), 2);

    // Choosing Listen goes to the conversation and keeps Say it reached.
    auto* lesson = root->property("lesson").value<LessonModel*>();
    ASSERT_NE(lesson, nullptr);
    // jumpTo takes the raw step value the views use.
    lesson->jumpTo(int(Step::listen));
    EXPECT_EQ(root->property("step").toInt(), int(Step::listen));
    EXPECT_EQ(root->property("reached").toInt(), int(Step::sayIt));
    EXPECT_EQ(lesson->position().listenPhase, 2);
    lesson->leave();
}

TEST_F(LessonTest, EmptyQueueIsRepairedAndSavedAtOnce)
{
    // openAt stores Say it with an empty queue. Opening fills in the three items and writes them
    // to both stores before any advance.
    auto model = openAt("full", Step::sayIt);
    EXPECT_EQ(model->position().queue, (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(app().positions().value(QStringLiteral("full")).queue, (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(AppModel::loadPositions(defaults).value(QStringLiteral("full")).queue, (QList<qint64>{0, 1, 2}));
}

// Stored positions can hold anything: each case opens without failing, shows the item
// it can and moves on at the next advance.
struct StoredCase {
    const char* name;
    // Raw queue and cursor written into the stored position.
    QList<qint64> queue;
    qint64 cursor;
    // Whether the opened lesson should show a phrase.
    bool hasPhrase;
    // The step expected after one advance.
    Step afterAdvance;
};

class StoredPositions : public LessonTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredPositions, OpenAndMoveOnWithoutFailing)
{
    const StoredCase& c = GetParam();
    LessonPosition position;
    position.step = Step::sayIt;
    position.reached = Step::sayIt;
    position.queue = c.queue;
    position.cursor = c.cursor;
    // setPositions replaces every stored position with just this one for full.
    app().setPositions({{QStringLiteral("full"), position}});
    auto model = open("full");
    EXPECT_EQ(model->currentPhrase().has_value(), c.hasPhrase);
    // Whatever is stored, the shown item number never goes negative.
    EXPECT_GE(model->itemNumber(), 0);
    model->advance();
    EXPECT_EQ(model->step(), c.afterAdvance);
}

// Cursors outside the three-item queue (past it, negative or the largest qint64) still show a
// phrase, and one advance leaves Say it. Queues naming an item beyond the list or a negative item
// show no phrase, and one advance stays on Say it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPositions,
    ::testing::Values(StoredCase{"cursorPastTheQueue", {0, 1, 2}, 7, true, Step::makeItYours},
                      StoredCase{"negativeCursor", {0, 1, 2}, -4, true, Step::makeItYours},
                      StoredCase{
                          "largestCursor", {0, 1, 2}, std::numeric_limits<qint64>::max(), true, Step::makeItYours},
                      StoredCase{"itemBeyondTheList", {9, 1}, 0, false, Step::sayIt},
                      StoredCase{"negativeItem", {-3, 1}, 0, false, Step::sayIt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LessonTest, ItemNumberOfARequeuedItemStaysAtTheLast)
{
    auto model = openAt("full", Step::sayIt);
    QList<qint64> numbers{model->itemNumber()};
    model->advance();
    numbers.append(model->itemNumber());
    deliver(*model, verdict(*model, "さようなら"));  // not quite: sent back
    model->advance();
    numbers.append(model->itemNumber());
    model->advance();
    numbers.append(model->itemNumber());
    // The not-quite verdict on item 2 sends it back to the queue. The number goes 1, 2, 3 and then
    // stays 3 for the requeued item, whose index is 1.
    EXPECT_EQ(numbers, (QList<qint64>{1, 2, 3, 3}));
    EXPECT_EQ(model->currentIndex(), 1);
}

// canTalk, first rule that applies.
struct TalkCase {
    const char* name;
    std::function<std::unique_ptr<LessonModel>(LessonTest&)> arrange;
    bool canTalk;
};

class CanTalk : public LessonTest, public ::testing::WithParamInterface<TalkCase> {};

TEST_P(CanTalk, FollowsTheGate)
{
    auto model = GetParam().arrange(*this);
    EXPECT_EQ(model->canTalk(), GetParam().canTalk);
}

// The shared arrangement: full opened at Say it, idle, on its first item.
std::unique_ptr<LessonModel> sayIt(LessonTest& t)
{
    return t.openAt("full", LessonStep::sayIt);
}

// Each case starts from Say it and changes one thing, except listen, which is a fresh lesson still
// on Listen.
INSTANTIATE_TEST_SUITE_P(Cases, CanTalk,
                         ::testing::Values(TalkCase{"sayItIdle", sayIt, true},
                                           TalkCase{"listen", [](LessonTest& t) { return t.open("full"); }, false},
                                           TalkCase{"finished",
                                                    [](LessonTest& t) {
                                                        auto m = sayIt(t);
                                                        m->finish();
                                                        return m;
                                                    },
                                                    false},
                                           TalkCase{"cantTalkForNow",
                                                    [](LessonTest& t) {
                                                        auto m = sayIt(t);
                                                        t.app().setCantTalkForNow(true);
                                                        return m;
                                                    },
                                                    false},
                                           TalkCase{"switchedToHead",
                                                    [](LessonTest& t) {
                                                        auto m = sayIt(t);
                                                        m->sayInHead();
                                                        return m;
                                                    },
                                                    false},
                                           TalkCase{"advancePending",
                                                    [](LessonTest& t) {
                                                        auto m = sayIt(t);
                                                        // A pending advance closes the gate until it runs.
                                                        m->scheduleAdvance(LessonModel::beat);
                                                        return m;
                                                    },
                                                    false},
                                           TalkCase{"clipTheLearnerDidNotStart",
                                                    [](LessonTest& t) {
                                                        auto m = sayIt(t);
                                                        m->reveal();  // plays the answer, not started by the learner
                                                        t.settle(
                                                            [&] { return t.app().player().playingID().has_value(); });
                                                        return m;
                                                    },
                                                    false},
                                           TalkCase{"clipTheLearnerStarted",
                                                    [](LessonTest& t) {
                                                        auto m = sayIt(t);
                                                        // A clip the learner started leaves talking allowed,
                                                        // unlike the revealed answer above.
                                                        m->playCurrentLine(false);
                                                        t.settle(
                                                            [&] { return t.app().player().playingID().has_value(); });
                                                        return m;
                                                    },
                                                    true},
                                           TalkCase{"afterUnderstood",
                                                    [](LessonTest& t) {
                                                        auto m = sayIt(t);
                                                        // こんにちは matches the first item's answer, so after an
                                                        // understood take the gate is closed; the not-quite
                                                        // take below leaves it open.
                                                        t.speak(*m, "こんにちは");
                                                        return m;
                                                    },
                                                    false},
                                           TalkCase{"afterNotQuite",
                                                    [](LessonTest& t) {
                                                        auto m = sayIt(t);
                                                        t.speak(*m, "さようなら");
                                                        return m;
                                                    },
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LessonTest, LeavingStopsEverythingAndEmptiesTheTakeFolder)
{
    auto model = openAt("full", Step::sayIt);
    // A not-quite take stays on the item and keeps its take. The second press starts a recording
    // and an advance is then scheduled, so leaving has a take, a recording and a timer to clear.
    ASSERT_TRUE(speak(*model, "さようなら"));
    ASSERT_TRUE(model->speaking().take());
    hear("こんにちは");
    ASSERT_TRUE(run(model->speaking().press()));
    ASSERT_TRUE(app().recorder().isRecording());
    model->scheduleAdvance(LessonModel::beat);
    model->leave();
    EXPECT_FALSE(app().recorder().isRecording());
    EXPECT_FALSE(model->willAdvance());
    // Three seconds of virtual time pass without the cancelled advance running, so the item number
    // stays 1 and no take files remain.
    wait(3s);
    EXPECT_EQ(model->itemNumber(), 1);
    EXPECT_TRUE(QDir(app().takes().directory()).entryList(QDir::Files).isEmpty());
}

}
