/*
 * Drives ReviewSession over the fixture's app model. ReviewRuns checks how cards are built: due
 * items taken in turn and capped at twenty, practice runs drawn from the phrases said most
 * recently, and a session built from the model giving the same run for the same seed. ReviewGrades
 * checks what each answer writes into the progress, against the same records made by hand on a
 * copy. It also checks how the beat, a hand advance, `stop` and Space behave, with the test
 * scheduler advanced by hand so that timings are exact.
 */
#include "ReviewSession.h"

#include "ReviewFixture.h"

#include <gtest/gtest.h>

namespace {

using Kind = ReviewSession::Card::Kind;

// Renders cards as "u:p01 s:p01 …", so a whole run compares as one string.
QString runOrder(const QList<ReviewSession::Card>& cards)
{
    QStringList parts;
    for (const auto& card : cards)
        parts.append((card.kind == Kind::understand ? QStringLiteral("u:") : QStringLiteral("s:")) + card.phraseID);
    return parts.join(QLatin1Char(' '));
}

// Builds the same form from pairs of kind letter and phrase number.
QString expectedOrder(std::initializer_list<std::pair<char, int>> items)
{
    QStringList parts;
    for (const auto& [kind, number] : items)
        parts.append(QStringLiteral("%1:").arg(QLatin1Char(kind)) + phraseName(number));
    return parts.join(QLatin1Char(' '));
}

struct RunCase {
    const char* name;
    int understand;
    int say;
    QString order;
};

class ReviewRuns : public ReviewFixture {};

TEST_F(ReviewRuns, NormalRunTakesTwentyDueItemsInTurn)
{
    // Thirty phrases, so every numbered id the cases record belongs to the course.
    course = reviewCourse(30);
    // Understand and say items alternate by phrase while both kinds last, then the rest of the
    // other kind follows. A run holds at most twenty cards: 25 plus 25 stops at u:p10 s:p10, and
    // 21 understand items stop at p20.
    const std::vector<RunCase> cases{
        {"12 u + 3 s", 12, 3,
         expectedOrder({{'u', 1},
                        {'s', 1},
                        {'u', 2},
                        {'s', 2},
                        {'u', 3},
                        {'s', 3},
                        {'u', 4},
                        {'u', 5},
                        {'u', 6},
                        {'u', 7},
                        {'u', 8},
                        {'u', 9},
                        {'u', 10},
                        {'u', 11},
                        {'u', 12}})},
        {"25 u + 25 s", 25, 25, expectedOrder({{'u', 1}, {'s', 1}, {'u', 2}, {'s', 2}, {'u', 3},  {'s', 3}, {'u', 4},
                                               {'s', 4}, {'u', 5}, {'s', 5}, {'u', 6}, {'s', 6},  {'u', 7}, {'s', 7},
                                               {'u', 8}, {'s', 8}, {'u', 9}, {'s', 9}, {'u', 10}, {'s', 10}})},
        {"21 u", 21, 0, expectedOrder({{'u', 1},  {'u', 2},  {'u', 3},  {'u', 4},  {'u', 5},  {'u', 6},  {'u', 7},
                                       {'u', 8},  {'u', 9},  {'u', 10}, {'u', 11}, {'u', 12}, {'u', 13}, {'u', 14},
                                       {'u', 15}, {'u', 16}, {'u', 17}, {'u', 18}, {'u', 19}, {'u', 20}})},
        {"4 s", 0, 4, expectedOrder({{'s', 1}, {'s', 2}, {'s', 3}, {'s', 4}})},
    };
    for (const auto& c : cases) {
        LearnerProgress progress;
        for (int i = 1; i <= c.understand; ++i)
            progress.recordUnderstand(phraseName(i), false, start, Calendar{});
        for (int i = 1; i <= c.say; ++i)
            progress.recordSay(phraseName(i), false, start, Calendar{});
        // Ids that are no phrase item, or whose phrase left the course, make no card.
        progress.deck.record(ReviewItemID{QStringLiteral("word:p01")}, Grade::again, start, Calendar{});
        progress.deck.record(ReviewItemID{QStringLiteral("phrase:p01")}, Grade::again, start, Calendar{});
        progress.deck.record(ReviewItemID{QStringLiteral("understand:")}, Grade::again, start, Calendar{});
        progress.recordUnderstand(QStringLiteral("gone"), false, start, Calendar{});
        progress.recordSay(QStringLiteral("gone"), false, start, Calendar{});
        // Say cards draw no meanings, so they must carry no options and an answer of 0.
        SplitMix64 generator{1};
        const auto cards = ReviewSession::normalCards(course, progress, later, Calendar{}, generator);
        EXPECT_EQ(runOrder(cards), c.order) << c.name;
        for (const auto& card : cards)
            if (card.kind == Kind::say) { EXPECT_TRUE(card.options.isEmpty() && card.answer == 0) << c.name; }
    }
}

TEST_F(ReviewRuns, PracticeTakesTheFivePhrasesSaidMostRecently)
{
    // Seven met phrases: p01 and p02 never said, p03 and p04 said at the same moment.
    LearnerProgress progress;
    for (int i = 1; i <= 7; ++i)
        progress.recordUnderstand(phraseName(i), true, start, Calendar{});
    // Each say is graded right at `start` plus the given minutes; p03 and p04 share the same three
    // minutes.
    const auto say = [&](int number, double minutes) {
        progress.recordSay(phraseName(number), true, start.addingSeconds(minutes * 60), Calendar{});
    };
    say(5, 1);
    say(4, 3);
    say(3, 3);
    say(6, 5);
    say(7, 2);
    QStringList met;
    for (int i = 1; i <= 7; ++i)
        met.append(phraseName(i));
    // Newest first: p06 (5 minutes), then p03 and p04 (3 minutes each) kept in input order, then
    // p07 (2) and p05 (1). The never-said p01 and p02 come last, in input order.
    EXPECT_EQ(ReviewSession::newestSaidFirst(met, progress.deck),
              (QStringList{"p06", "p03", "p04", "p07", "p05", "p01", "p02"}));

    SplitMix64 a{42};
    SplitMix64 b{42};
    // Practice keeps the first five of that order, each as an understand card followed by a say
    // card, for ten cards. The same seed gives the same cards.
    const auto cards = ReviewSession::practiceCards(course, met, progress, a);
    EXPECT_EQ(
        runOrder(cards),
        expectedOrder(
            {{'u', 6}, {'s', 6}, {'u', 3}, {'s', 3}, {'u', 4}, {'s', 4}, {'u', 7}, {'s', 7}, {'u', 5}, {'s', 5}}));
    EXPECT_EQ(cards, ReviewSession::practiceCards(course, met, progress, b));

    SplitMix64 none{42};
    // No phrases given, no cards.
    EXPECT_TRUE(ReviewSession::practiceCards(course, {}, progress, none).isEmpty());
}

TEST_F(ReviewRuns, ASessionBuildsItsRunFromTheAppModel)
{
    // Only p02's understand item and p03's say item are due, so the run is u:p02 then s:p03. The
    // first card's speaking session already accepts p02's answers.
    dueUnderstand(phraseName(2));
    dueSay(phraseName(3));
    const auto run = session();
    EXPECT_EQ(runOrder(run->cards()), expectedOrder({{'u', 2}, {'s', 3}}));
    EXPECT_EQ(run->cards(), session(false, 7)->cards());
    EXPECT_EQ(run->speaking()->accepted(), course.phrase(phraseName(2))->acceptedAnswers());
    const auto practice = session(true);
    EXPECT_EQ(practice->count(), 4);  // p03 said, p02 not: each an understand and a say card
    EXPECT_EQ(practice->cards().at(0).phraseID, phraseName(3));
}

// Grading.

class ReviewGrades : public ReviewFixture {
public:
    // One due say card for p01, then the steps; the expected progress is the same
    // records made by hand.
    LearnerProgress expectedAfter(const std::function<void(LearnerProgress&)>& records)
    {
        // Copies the model's progress as it stands, so the expected value differs only by the
        // records the caller adds.
        LearnerProgress expected = app().progress();
        records(expected);
        return expected;
    }
};

// Builds an outcome of the given kind with a matching heard result. Any kind other than understood
// or close becomes not quite.
SpeechOutcome verdict(SpeechOutcome::Kind kind)
{
    HeardDetails details;
    details.result = kind == SpeechOutcome::Kind::understood ? HeardResult::understood()
                     : kind == SpeechOutcome::Kind::close    ? HeardResult::close({0})
                                                             : HeardResult::notUnderstood();
    if (kind == SpeechOutcome::Kind::understood) return SpeechOutcome::understood({}, {}, details);
    if (kind == SpeechOutcome::Kind::close) return SpeechOutcome::close({}, {}, details);
    return SpeechOutcome::notQuite({}, {}, details);
}

struct GradeCase {
    const char* name;
    std::function<void(ReviewSession&)> steps;
    std::vector<qint64> ratings;  // the say reviews recorded, in order
    // Whether the session must end up switched to saying the phrase in the head.
    bool head = false;
};

TEST_F(ReviewGrades, SayCardsGradeEveryVerdictOnceAndShowMeOnlyWhenUngraded)
{
    using K = SpeechOutcome::Kind;
    // Each graded verdict records one say review: 0 for understood, 1 for close, 2 for not quite,
    // and several verdicts record several. No speech, unavailable, resting and offline record
    // nothing; resting and offline switch to the head. "Show me" records a 2 only when no spoken
    // review of the card is recorded yet, and only once. In the head, the first mark is the one
    // graded.
    const std::vector<GradeCase> cases{
        {"close then understood",
         [](ReviewSession& s) {
             s.handleSayOutcome(verdict(K::close));
             s.handleSayOutcome(verdict(K::understood));
         },
         {1, 0}},
        {"not quite", [](ReviewSession& s) { s.handleSayOutcome(verdict(K::notQuite)); }, {2}},
        {"no speech, unavailable",
         [](ReviewSession& s) {
             s.handleSayOutcome(SpeechOutcome::noSpeech());
             s.handleSayOutcome(SpeechOutcome::unavailable(true));
         },
         {}},
        {"show me", [](ReviewSession& s) { s.showMe(); }, {2}},
        {"no speech then show me",
         [](ReviewSession& s) {
             s.handleSayOutcome(SpeechOutcome::noSpeech());
             s.showMe();
         },
         {2}},
        {"understood then show me",
         [](ReviewSession& s) {
             s.handleSayOutcome(verdict(K::understood));
             s.showMe();
         },
         {0}},
        {"close, no speech, show me",
         [](ReviewSession& s) {
             s.handleSayOutcome(verdict(K::close));
             s.handleSayOutcome(SpeechOutcome::noSpeech());
             s.showMe();
         },
         {1}},
        {"show me twice",
         [](ReviewSession& s) {
             s.showMe();
             s.showMe();
         },
         {2}},
        {"resting", [](ReviewSession& s) { s.handleSayOutcome(SpeechOutcome::resting(Date{800000000})); }, {}, true},
        {"offline", [](ReviewSession& s) { s.handleSayOutcome(SpeechOutcome::offline()); }, {}, true},
        {"in the head, said it, twice",
         [](ReviewSession& s) {
             s.switchToHead();
             s.mark(true);
             s.mark(false);
         },
         {0},
         true},
        {"in the head, did not",
         [](ReviewSession& s) {
             s.switchToHead();
             s.revealInHead();
             s.mark(false);
         },
         {2},
         true},
    };
    // Each case rebuilds the model and makes p01's say item due again, then takes the progress as
    // it stands before the session is made.
    for (const auto& c : cases) {
        model.reset();
        dueSay(phraseName(1));
        const LearnerProgress before = app().progress();
        const auto run = session();
        c.steps(*run);
        LearnerProgress expected = before;
        for (const qint64 rating : c.ratings)
            expected.recordSay(phraseName(1), rating, clock, Calendar{});
        EXPECT_EQ(app().progress(), expected) << c.name;
        EXPECT_EQ(run->switchedToHead(), c.head) << c.name;
        // None of the steps moves off the card.
        EXPECT_EQ(run->index(), 0) << c.name;
    }
}

TEST_F(ReviewGrades, AMeaningIsChosenOnceAndARightOneMovesOnAfterTheBeat)
{
    dueUnderstand(phraseName(1));
    dueUnderstand(phraseName(2));
    const auto run = session();
    const LearnerProgress before = app().progress();
    // The wrong option is the one after the answer, wrapping around: with answer 2 of 3 options it
    // is 0.
    const qint64 wrong = (run->cards().at(0).answer + 1) % run->cards().at(0).options.size();
    run->choose(wrong);
    // This second choice is ignored. Only the wrong one is graded and stays chosen, and a wrong
    // choice does not start the beat.
    run->choose(run->cards().at(0).answer);
    LearnerProgress expected = before;
    expected.recordUnderstand(phraseName(1), false, clock, Calendar{});
    EXPECT_EQ(app().progress(), expected);
    EXPECT_EQ(run->chosen(), wrong);
    EXPECT_FALSE(run->willAdvance());
    scheduler.advance(3s);
    EXPECT_EQ(run->index(), 0);

    // After a wrong answer only a hand advance moves on.
    run->advance();
    run->choose(run->cards().at(1).answer);
    expected.recordUnderstand(phraseName(2), true, clock, Calendar{});
    EXPECT_EQ(app().progress(), expected);
    EXPECT_TRUE(run->willAdvance());
    // The beat is 1600 ms. At 1500 ms the card still shows; by 1700 ms the run is past its last
    // card with no task left pending.
    scheduler.advance(1500ms);
    EXPECT_EQ(run->index(), 1);
    scheduler.advance(200ms);
    EXPECT_EQ(run->index(), 2);
    EXPECT_FALSE(run->current());
    EXPECT_FALSE(run->willAdvance());
    EXPECT_FALSE(run->hasAdvanceTask());
}

TEST_F(ReviewGrades, AHandAdvanceDuringTheBeatMovesOnceAndStopKeepsTheCard)
{
    for (int i = 1; i <= 3; ++i)
        dueUnderstand(phraseName(i));
    const auto run = session();
    // A hand advance 500 ms into the beat moves once, and the pending beat does not move the run
    // again later.
    run->choose(run->cards().at(0).answer);
    scheduler.advance(500ms);
    run->advance();
    EXPECT_EQ(run->index(), 1);
    scheduler.advance(3s);
    EXPECT_EQ(run->index(), 1);

    run->choose(run->cards().at(1).answer);
    // `stop` cancels the pending beat but keeps the card, so only hand advances move on from here.
    run->stop();
    EXPECT_FALSE(run->willAdvance());
    EXPECT_FALSE(run->hasAdvanceTask());
    scheduler.advance(3s);
    EXPECT_EQ(run->index(), 1);
    run->advance();
    run->advance();
    EXPECT_EQ(run->index(), 3);
    EXPECT_FALSE(run->current());
    // Advancing past the end stays at the card count, and the kind reads empty.
    run->advance();
    EXPECT_EQ(run->index(), 3);
    EXPECT_EQ(run->kindName(), QString());
}

TEST_F(ReviewGrades, SpaceIsRefusedOnUnderstandCardsAndSwallowedOnSayCards)
{
    dueUnderstand(phraseName(1));
    dueSay(phraseName(1));
    const auto run = session();
    // On an understand card Space is neither allowed nor swallowed, and the press is not taken.
    EXPECT_FALSE(run->canTalk());
    EXPECT_FALSE(run->swallowsSpace());
    EXPECT_FALSE(run->pressSpace());
    run->advance();
    EXPECT_TRUE(run->canTalk());
    EXPECT_TRUE(run->swallowsSpace());

    // Each block refuses a take on its own: can't talk for now, the speaking session's extra
    // block, and having asked to be shown the answer.
    app().setCantTalkForNow(true);
    EXPECT_FALSE(run->canTalk());
    app().setCantTalkForNow(false);
    run->speaking()->extraBlock = [] { return true; };
    EXPECT_FALSE(run->canTalk());
    run->speaking()->extraBlock = {};
    run->showMe();
    EXPECT_FALSE(run->canTalk());
    EXPECT_TRUE(run->pressSpace());  // swallowed, starts nothing
    EXPECT_EQ(run->speaking()->phase().kind, SpeakingSession::PhaseKind::idle);
}

TEST_F(ReviewGrades, AnUnderstoodTakeRefusesTheNextPress)
{
    // A real take: press, hold two seconds on the test scheduler, release, then step time and
    // events until the speaking session shows a result, for at most 4000 steps.
    dueSay(phraseName(1));
    const auto run = session();
    ASSERT_TRUE(run->pressSpace());
    scheduler.advance(2s);
    run->releaseSpace();
    for (int i = 0; i < 4000 && run->speaking()->phase().kind != SpeakingSession::PhaseKind::result; ++i) {
        scheduler.advance(5ms);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(run->speaking()->outcomeName(), QStringLiteral("understood"));
    EXPECT_FALSE(run->canTalk());
    EXPECT_TRUE(run->swallowsSpace());
    // reps is 2: one from `dueSay` and one from the understood take.
    ASSERT_NE(card(QStringLiteral("say:p01")), nullptr);
    EXPECT_EQ(card(QStringLiteral("say:p01"))->reps, 2);
}

}
