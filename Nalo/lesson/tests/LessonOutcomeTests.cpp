/*
 * Tests how the lesson model acts on speech outcomes and self-check marks on the say-it,
 * make-it-yours and your-turn steps. The parameterised Outcomes suite delivers one outcome per
 * OutcomeCase and checks the review recorded on "p-thanks", the said-well list, requeueing,
 * auto-compare, saying in the head, the app's checksDown flag and the model answer. Fixed tests
 * cover repeated requeues, stale callbacks, choosing your-turn branches, the timed advance after a
 * self-check mark, answer-then-reply playback, canGoOn, and which audio playCurrentLine picks.
 * Fixture helpers verdict, deliver, speak, settle and wait drive each model on the fixture's
 * scheduler.
 */
#include "LessonFixture.h"
#include "Player.h"

namespace {

using Step = LessonStep;
using Kind = SpeechOutcome::Kind;

// One outcome on a say-it or make-it-yours item: what it records and changes.
struct OutcomeCase {
    const char* name;
    Step step;
    std::function<SpeechOutcome(LessonTest&, LessonModel&)> outcome;
    std::optional<Grade> grade;  // the review recorded on the item's phrase
    // Expected after the outcome: whether the phrase joins saidWell, whether the item goes back on
    // the queue, and the states of auto-compare, in-head, the app's checks-down flag and the model
    // answer.
    bool saidWell;
    bool requeued;
    bool autoCompare;
    bool inHead;
    bool checksDown;
    bool modelAnswer;
};

class Outcomes : public LessonTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, RecordAndMoveAsTheOutcomeSays)
{
    const OutcomeCase& c = GetParam();
    // Say it: "p-thanks" (item 1). Make it yours: the prompt answered by "p-thanks".
    auto model = openAt("full", c.step, c.step == Step::sayIt ? 1 : 0);
    const qint64 item = model->currentIndex();
    const QString phraseID = QStringLiteral("p-thanks");
    deliver(*model, c.outcome(*this, *model));

    const auto card = this->card(ReviewItemID::say(phraseID));
    if (c.grade) {
        ASSERT_TRUE(card);
        EXPECT_EQ(*card, firstReview(ReviewItemID::say(phraseID), *c.grade));
        // A recorded review also writes progress.json to the fixture's directory.
        EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/progress.json")));
    } else {
        EXPECT_FALSE(card);
    }
    EXPECT_EQ(model->saidWell().contains(phraseID), c.saidWell);
    EXPECT_EQ(model->position().requeued.contains(item), c.requeued);
    // A requeued item adds one entry to the end of the queue, so its length is the step's item
    // count plus one.
    EXPECT_EQ(model->position().queue.size(), model->itemCount(c.step) + (c.requeued ? 1 : 0));
    EXPECT_EQ(model->autoCompare(), c.autoCompare);
    EXPECT_EQ(model->inHead(), c.inHead);
    EXPECT_EQ(app().checksDown(), c.checksDown);
    EXPECT_EQ(model->showsModelAnswer(), c.modelAnswer);
    EXPECT_FALSE(model->willAdvance());  // a spoken answer never moves on by itself
}

// Builds the outcome the recognizer would give on hearing text for the model's current item.
SpeechOutcome heard(LessonTest& t, LessonModel& m, const char* text)
{
    return t.verdict(m, text);
}

// Right speech is graded good and turns on auto-compare. Close and wrong speech are graded hard
// and again and send the item back. No speech changes nothing. Resting only moves the item into
// the head, and offline or a missing recognizer also sets checksDown.
INSTANTIATE_TEST_SUITE_P(
    SayIt, Outcomes,
    ::testing::Values(
        OutcomeCase{"understood", Step::sayIt, [](auto& t, auto& m) { return heard(t, m, "ありがとう"); }, Grade::good,
                    true, false, true, false, false, false},
        OutcomeCase{"close", Step::sayIt, [](auto& t, auto& m) { return heard(t, m, "ありがと"); }, Grade::hard, false,
                    true, false, false, false, false},
        OutcomeCase{"notQuite", Step::sayIt, [](auto& t, auto& m) { return heard(t, m, "さようなら"); }, Grade::again,
                    false, true, false, false, false, false},
        OutcomeCase{"noSpeech", Step::sayIt, [](auto&, auto&) { return SpeechOutcome::noSpeech(); }, std::nullopt,
                    false, false, false, false, false, false},
        OutcomeCase{"resting", Step::sayIt, [](auto&, auto&) { return SpeechOutcome::resting(Date{800000000}); },
                    std::nullopt, false, false, false, true, false, false},
        OutcomeCase{"offline", Step::sayIt, [](auto&, auto&) { return SpeechOutcome::offline(); }, std::nullopt, false,
                    false, false, true, true, false},
        OutcomeCase{"recognizerUnavailable", Step::sayIt, [](auto&, auto&) { return SpeechOutcome::unavailable(true); },
                    std::nullopt, false, false, false, true, true, false},
        // A recorder that would not start is this computer's trouble, not the checks'.
        OutcomeCase{"localUnavailable", Step::sayIt, [](auto&, auto&) { return SpeechOutcome::unavailable(false); },
                    std::nullopt, false, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// On make it yours a spoken verdict shows the model answer and never turns on auto-compare.
INSTANTIATE_TEST_SUITE_P(MakeItYours, Outcomes,
                         ::testing::Values(OutcomeCase{"understood", Step::makeItYours,
                                                       [](auto& t, auto& m) { return heard(t, m, "ありがとう"); },
                                                       Grade::good, true, false, false, false, false, true},
                                           OutcomeCase{"notQuite", Step::makeItYours,
                                                       [](auto& t, auto& m) { return heard(t, m, "さようなら"); },
                                                       Grade::again, false, true, false, false, false, true},
                                           OutcomeCase{"offline", Step::makeItYours,
                                                       [](auto&, auto&) { return SpeechOutcome::offline(); },
                                                       std::nullopt, false, false, false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LessonTest, UnavailableWithoutAMicrophoneMarksNothing)
{
    auto model = openAt("full", Step::sayIt);
    // Without a microphone, an unavailable recognizer does not mark the checks down.
    app().setNoMicrophone(true);
    deliver(*model, SpeechOutcome::unavailable(true));
    EXPECT_FALSE(app().checksDown());
}

TEST_F(LessonTest, AnItemGoesBackOnceAndAutoCompareRisesOnce)
{
    auto model = openAt("full", Step::sayIt);
    deliver(*model, verdict(*model, "さようなら"));
    // Two wrong tries on item 0 requeue it only once, giving {0, 1, 2, 0}, but both are recorded,
    // so the card has two reps.
    deliver(*model, verdict(*model, "さようなら"));
    EXPECT_EQ(model->position().queue, (QList<qint64>{0, 1, 2, 0}));
    EXPECT_EQ(card(ReviewItemID::say(QStringLiteral("p-hello")))->reps, 2);

    deliver(*model, verdict(*model, "こんにちは"));
    // A right answer turns auto-compare on. Advancing clears it, and the right answer on the next
    // item leaves it off, so it rises once per lesson.
    EXPECT_TRUE(model->autoCompare());
    model->advance();
    EXPECT_FALSE(model->autoCompare());
    deliver(*model, verdict(*model, "ありがとう"));
    EXPECT_FALSE(model->autoCompare());
    deliver(*model, verdict(*model, "ありがとう"));
    // The second right answer on "p-thanks" adds no duplicate to saidWell.
    EXPECT_EQ(model->saidWell(), (QStringList{QStringLiteral("p-hello"), QStringLiteral("p-thanks")}));
}

TEST_F(LessonTest, APhraseTheCourseLacksRecordsNothing)
{
    auto model = openAt("full", Step::sayIt, 2);
    // "x" is not a phrase of the course, so nothing is recorded or noted.
    deliver(*model, SpeechOutcome::understood(QStringLiteral("x"), QStringLiteral("x"), {}));
    EXPECT_TRUE(app().progress().deck.cards.isEmpty());
    EXPECT_TRUE(model->saidWell().isEmpty());
}

TEST_F(LessonTest, StaleOutcomesAreIgnored)
{
    auto model = openAt("full", Step::sayIt);
    SpeakingSession* first = &model->speaking();
    const auto outcome = verdict(*model, "さようなら");
    // The callback is taken from the first session before advancing, which gives the item a new
    // speaking session. The outcome it then delivers must change nothing.
    const auto callback = first->onOutcome;
    model->advance();
    ASSERT_NE(&model->speaking(), first);
    callback(outcome);
    EXPECT_TRUE(app().progress().deck.cards.isEmpty());
    EXPECT_TRUE(model->position().requeued.isEmpty());
}

TEST_F(LessonTest, YourTurnChoosesTheBranchAndPlaysItsReplyWithoutAdvancing)
{
    struct Case {
        const char* heard;
        qint64 branch;
    };
    for (const Case c : {Case{"いいえ", 1}, Case{"はい", 0}}) {
        auto model = openAt("full", Step::yourTurn);
        QStringList played;
        // Collects every id the player starts, skipping the moments when nothing plays.
        QObject::connect(&app().player(), &Player::playingIDChanged, model.get(), [&] {
            if (app().player().playingID()) played.append(*app().player().playingID());
        });
        deliver(*model, verdict(*model, c.heard));
        EXPECT_EQ(model->chosenBranch(), c.branch) << c.heard;
        EXPECT_FALSE(model->willAdvance());
        ASSERT_TRUE(settle([&] { return model->replyPlaying(); }));
        ASSERT_TRUE(settle([&] { return !model->replyPlaying(); }));
        // The 3 s wait shows that no other audio follows and the step does not advance.
        wait(3s);
        EXPECT_EQ(played, QStringList{c.branch == 1 ? QStringLiteral("t-reply-no") : QStringLiteral("t-reply-yes")});
        EXPECT_EQ(model->step(), Step::yourTurn);
        EXPECT_TRUE(app().progress().deck.cards.isEmpty());
    }
}

TEST_F(LessonTest, YourTurnIgnoresAnythingButUnderstood)
{
    auto model = openAt("full", Step::yourTurn);
    deliver(*model, verdict(*model, "さようなら"));
    EXPECT_EQ(model->chosenBranch(), std::nullopt);
    EXPECT_FALSE(model->replyPlaying());
    // A wrong verdict on your turn neither requeues nor chooses a branch.
    EXPECT_EQ(model->position().queue, QList<qint64>{0});
    // An answer that no branch lists goes to the first.
    EXPECT_EQ(model->branchIndex(QStringLiteral("ええ")), 0);
}

TEST_F(LessonTest, AnswerPhraseComesFromTheModelPhraseOrTheFirstAcceptedAnswer)
{
    auto model = openAt("full", Step::yourTurn);
    // Each branch gives its own answer phrase; an index outside the branches gives std::nullopt.
    EXPECT_EQ(model->answerPhrase(1)->id, QStringLiteral("p-no"));
    EXPECT_EQ(model->answerPhrase(0)->id, QStringLiteral("p-yes"));
    EXPECT_EQ(model->answerPhrase(2), std::nullopt);
    EXPECT_EQ(model->answerPhrase(-1), std::nullopt);
}

// A say-it item whose phrase the course lacks can't be checked: it is said in the head,
// and marking it moves the lesson on without recording anything.
TEST_F(LessonTest, ASayItItemWithoutItsPhraseIsSaidInTheHeadAndStillMovesOn)
{
    auto model = openAt("full", Step::sayIt);
    EXPECT_FALSE(model->inHead());
    model->advance();
    model->advance();
    // The third item's phrase, "p-gone", is missing from the course.
    ASSERT_EQ(model->currentPhrase(), std::nullopt);  // "p-gone"
    ASSERT_TRUE(model->inHead());
    EXPECT_FALSE(model->canTalk());
    model->reveal();
    model->mark(true);
    EXPECT_FALSE(card(ReviewItemID::say(QStringLiteral("p-gone"))));
    EXPECT_TRUE(model->willAdvance());
    EXPECT_TRUE(model->canGoOn());
    model->advance();
    EXPECT_EQ(model->step(), Step::makeItYours);
    EXPECT_FALSE(model->inHead());
}

// Self-check: reveal, mark, and the timed advance.
TEST_F(LessonTest, SelfCheckSaidItRecordsAndAdvancesAfterTheBeat)
{
    auto model = openAt("full", Step::sayIt);
    // Can't-talk-for-now puts the item in the head from the start.
    app().setCantTalkForNow(true);
    ASSERT_TRUE(model->inHead());
    model->mark(true);  // before the reveal: nothing
    EXPECT_EQ(model->marked(), std::nullopt);
    model->reveal();
    model->mark(true);
    model->mark(false);  // marked once
    EXPECT_EQ(model->marked(), true);
    EXPECT_EQ(*card(ReviewItemID::say(QStringLiteral("p-hello"))),
              firstReview(ReviewItemID::say(QStringLiteral("p-hello")), Grade::good));
    EXPECT_EQ(model->saidWell(), QStringList{QStringLiteral("p-hello")});
    EXPECT_TRUE(model->willAdvance());
    EXPECT_TRUE(model->canGoOn());
    // The advance fires between 1590 and 1610 ms after the mark: still item 1 at the first check,
    // item 2 at the second.
    wait(1590ms);
    EXPECT_EQ(model->itemNumber(), 1);
    wait(20ms);
    EXPECT_EQ(model->itemNumber(), 2);
    EXPECT_FALSE(model->willAdvance());
    EXPECT_FALSE(model->revealed());
}

TEST_F(LessonTest, SelfCheckNotSaidRecordsAgainAndSendsTheItemBack)
{
    auto model = openAt("full", Step::makeItYours);
    model->sayInHead();
    model->reveal();
    EXPECT_TRUE(model->showsModelAnswer());
    model->mark(false);
    EXPECT_EQ(*card(ReviewItemID::say(QStringLiteral("p-thanks"))),
              firstReview(ReviewItemID::say(QStringLiteral("p-thanks")), Grade::again));
    // A not-said mark sends the item back, so item 0 appears twice in the queue, and no timed
    // advance follows.
    EXPECT_EQ(model->position().queue, (QList<qint64>{0, 0}));
    EXPECT_FALSE(model->willAdvance());
    wait(3s);
    EXPECT_EQ(model->step(), Step::makeItYours);
}

TEST_F(LessonTest, AHandAdvanceDuringTheBeatMovesOnce)
{
    auto model = openAt("full", Step::sayIt);
    model->sayInHead();
    model->reveal();
    model->mark(true);
    // Moving on by hand during the beat cancels the pending timed advance, so the item number
    // stays at 2.
    model->next();
    EXPECT_EQ(model->itemNumber(), 2);
    wait(3s);
    EXPECT_EQ(model->itemNumber(), 2);
}

TEST_F(LessonTest, SelfCheckOnYourTurnRepliesAlongTheFirstBranchThenAdvances)
{
    auto model = openAt("full", Step::yourTurn);
    model->sayInHead();
    model->reveal();
    EXPECT_EQ(model->shownAnswer(), QStringLiteral("はい"));
    // The reveal may start audio; the test waits until it ends before marking.
    ASSERT_TRUE(settle([&] { return !app().player().playingID(); }));
    // Even a not-said mark on your turn takes the first branch and plays its reply.
    model->mark(false);
    EXPECT_EQ(model->chosenBranch(), 0);
    EXPECT_TRUE(model->willAdvance());
    ASSERT_TRUE(settle([&] { return model->replyPlaying(); }));
    ASSERT_TRUE(settle([&] { return !model->replyPlaying(); }));
    EXPECT_FALSE(model->isFinished());
    // The lesson finishes between 690 and 710 ms after the reply is seen to end.
    wait(690ms);
    EXPECT_FALSE(model->isFinished());
    wait(20ms);
    EXPECT_TRUE(model->isFinished());
    // Your turn records no reviews.
    EXPECT_TRUE(app().progress().deck.cards.isEmpty());
}

TEST_F(LessonTest, AnswerThenReplyPlaysBothForTheSameItem)
{
    auto model = openAt("full", Step::yourTurn);
    QStringList played;
    QObject::connect(&app().player(), &Player::playingIDChanged, model.get(), [&] {
        if (app().player().playingID()) played.append(*app().player().playingID());
    });
    // run waits for the answer-and-reply task to complete before the checks.
    ASSERT_TRUE(run(model->playAnswerThenReply()));
    EXPECT_EQ(model->shownAnswer(), QStringLiteral("はい"));
    EXPECT_EQ(model->chosenBranch(), 0);
    ASSERT_TRUE(settle([&] { return model->replyPlaying(); }));
    ASSERT_TRUE(settle([&] { return !model->replyPlaying(); }));
    EXPECT_EQ(played, (QStringList{QStringLiteral("p-yes"), QStringLiteral("t-reply-yes")}));
}

TEST_F(LessonTest, AnswerThenReplyPlaysNoReplyOnceTheLearnerHasGoneOn)
{
    auto model = openAt("full", Step::yourTurn);
    QStringList played;
    QObject::connect(&app().player(), &Player::playingIDChanged, model.get(), [&] {
        if (app().player().playingID()) played.append(*app().player().playingID());
    });
    auto task = startTask(scheduler, model->playAnswerThenReply());
    ASSERT_TRUE(settle([&] { return app().player().playingID().has_value(); }));
    // Advancing past the last item while the answer plays ends the lesson. The task then finishes
    // without starting the reply.
    model->advance();  // the last item: the lesson is done
    ASSERT_TRUE(model->isFinished());
    ASSERT_TRUE(settle([&] { return task.isFinished(); }));
    wait(3s);
    EXPECT_EQ(played, QStringList{QStringLiteral("p-yes")});
    EXPECT_FALSE(model->replyPlaying());
}

// The Lesson menu's next and play by step.
TEST_F(LessonTest, CanGoOnFollowsTheListenPhaseAndTheAnswer)
{
    auto model = open("full");
    EXPECT_FALSE(model->canGoOn());
    model->finishFirstListen();
    EXPECT_FALSE(model->canGoOn());
    model->answerQuestion(2);
    EXPECT_TRUE(model->canGoOn());
    // From the answered question, next goes to listen phase 2 and then to say it.
    model->next();
    EXPECT_EQ(model->step(), Step::listen);
    EXPECT_EQ(model->position().listenPhase, 2);
    model->next();
    EXPECT_EQ(model->step(), Step::sayIt);

    EXPECT_FALSE(model->canGoOn());
    // A no-speech outcome does not allow going on, but a graded wrong answer does. Switching to
    // saying it in the head blocks going on again until a mark is made.
    ASSERT_TRUE(speak(*model, "noSpeech"));
    EXPECT_EQ(model->speaking().outcomeName(), QStringLiteral("noSpeech"));
    EXPECT_FALSE(model->canGoOn());
    ASSERT_TRUE(speak(*model, "さようなら"));
    EXPECT_TRUE(model->canGoOn());
    model->sayInHead();
    EXPECT_FALSE(model->canGoOn());
    model->reveal();
    model->mark(false);
    EXPECT_TRUE(model->canGoOn());
}

TEST_F(LessonTest, PlayCurrentLinePlaysWhatBelongsToTheItem)
{
    // Plays the current line, waits up to 1 s for the player to start, and records its id and
    // whether the learner started it. It then stops the player and waits for it to clear. The
    // returned id is empty if nothing started.
    const auto playedBy = [this](LessonModel& model, bool slow) {
        model.playCurrentLine(slow);
        settle([&] { return app().player().playingID().has_value(); }, 1s);
        const auto id = app().player().playingID();
        const bool byLearner = app().player().startedByLearner();
        app().player().stop();
        settle([&] { return !app().player().playingID(); }, 1s);
        return std::pair(id.value_or(QString()), byLearner);
    };
    auto sayIt = openAt("full", Step::sayIt);
    EXPECT_EQ(playedBy(*sayIt, false), std::pair(QStringLiteral("p-hello"), true));

    auto make = openAt("full", Step::makeItYours);
    // Before the reveal, make it yours has nothing to play.
    EXPECT_EQ(playedBy(*make, false).first, QString());
    make->sayInHead();
    make->reveal();
    // The reveal may play the answer; the test waits it out before measuring.
    settle([&] { return !app().player().playingID(); });
    EXPECT_EQ(playedBy(*make, false), std::pair(QStringLiteral("p-thanks"), true));

    auto turn = openAt("full", Step::yourTurn);
    // Your turn plays the partner's line until a branch is chosen, then that branch's reply.
    EXPECT_EQ(playedBy(*turn, false).first, QStringLiteral("t-partner"));
    deliver(*turn, verdict(*turn, "いいえ"));
    settle([&] { return !turn->replyPlaying(); });
    EXPECT_EQ(playedBy(*turn, false).first, QStringLiteral("t-reply-no"));
}

}
