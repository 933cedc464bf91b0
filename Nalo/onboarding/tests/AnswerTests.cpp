/*
 * Tests how the onboarding flow handles a spoken answer. They cover each outcome kind, the missing
 * microphone, the in-the-head self check, going on after a miss, and replacing a close take with
 * an understood one. They also cover keeping and sharing the recorded first words. Each test
 * enters a beat through the shared fixture, feeds in outcomes or says the phrase, and checks the
 * flow's counts, marks, takes, files on disk and the app's review deck.
 */
#include "OnboardingFixture.h"

#include "FirstWords.h"

#include <QDirIterator>
#include <QFileInfo>

// One row of the outcome table: the expected miss count, whether tiles show (with the tiles1
// mark), whether the couldn't-check note appears, and how many review cards the deck holds
// afterwards.
struct AnswerCase {
    const char* name;
    SpeechOutcome::Kind kind;
    qint64 misses;
    bool tiles;
    bool note;
    qint64 reviews;
};

class OutcomeHandling : public OnboardingTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OutcomeHandling, ShowsTilesCountsMissesAndRecordsAReview)
{
    const AnswerCase c = GetParam();
    enter(Beat::yourOrder);
    const Phrase phrase = *flow->phrase(Beat::yourOrder);
    SpeechOutcome outcome = verdict(c.kind, {1}, phrase.text);
    // Only the noSpeech row replaces the built verdict with SpeechOutcome::noSpeech().
    if (c.kind == SpeechOutcome::Kind::noSpeech) outcome = SpeechOutcome::noSpeech();
    flow->handleOutcome(outcome);
    EXPECT_EQ(flow->misses(), c.misses);
    EXPECT_EQ(flow->tilesByBeat().contains(Beat::yourOrder), c.tiles);
    EXPECT_EQ(flow->marks().contains(QStringLiteral("tiles1")), c.tiles);
    EXPECT_EQ(flow->noteText(), c.note ? QStringLiteral("Couldn’t check this one, so here it is.") : QString());
    // Only a noSpeech outcome leaves a hint; every other kind leaves hintText empty.
    EXPECT_EQ(flow->hintText().isEmpty(), c.kind != SpeechOutcome::Kind::noSpeech);
    EXPECT_EQ(app().progress().deck.cards.size(), c.reviews);
    EXPECT_EQ(flow->resultCount(), 1);
}

// Across the table, close and notQuite both count a miss, but only close shows tiles. Offline
// shows tiles with the note and records no review. noSpeech counts a miss and records nothing.
// Each row's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(Cases, OutcomeHandling,
                         ::testing::Values(AnswerCase{"understood", SpeechOutcome::Kind::understood, 0, true, false, 1},
                                           AnswerCase{"close", SpeechOutcome::Kind::close, 1, true, false, 1},
                                           AnswerCase{"notQuite", SpeechOutcome::Kind::notQuite, 1, false, false, 1},
                                           AnswerCase{"offline", SpeechOutcome::Kind::offline, 0, true, true, 0},
                                           AnswerCase{"noSpeech", SpeechOutcome::Kind::noSpeech, 1, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingTest, WithoutAMicrophoneAnOutcomeShowsNothingButStillCounts)
{
    enter(Beat::yourOrder);
    app().setNoMicrophone(true);
    flow->handleOutcome(SpeechOutcome::unavailable());
    // With no microphone the outcome names nothing, yet it still counts as a result and reveal
    // still works.
    EXPECT_EQ(flow->outcomeName(), QString());
    EXPECT_EQ(flow->resultCount(), 1);
    flow->reveal();
    EXPECT_TRUE(flow->revealed());
}

TEST_F(OnboardingTest, InTheHeadRevealOnceThenAnswerTheSelfCheckOnce)
{
    enter(Beat::yourOrder, true);
    ASSERT_TRUE(flow->saidInHead());
    flow->mark(true);  // before a reveal: nothing
    EXPECT_EQ(flow->resultCount(), 0);
    flow->reveal();
    // The second reveal must not add a result, so resultCount stays at 1.
    flow->reveal();
    EXPECT_EQ(flow->resultCount(), 1);
    EXPECT_TRUE(flow->tilesReady());
    flow->mark(false);
    // Only the first mark counts: this mark(true) leaves the value false and the count at 2.
    flow->mark(true);
    EXPECT_EQ(flow->markedValue(), QVariant(false));
    EXPECT_EQ(flow->resultCount(), 2);
    EXPECT_TRUE(flow->lastWasMark());
    EXPECT_EQ(app().progress().deck.cards.size(), 1);
}

TEST_F(OnboardingTest, GoingOnAnywayShowsTheTilesAndSkipsToTheNextBeat)
{
    for (const Beat beat : {Beat::yourOrder, Beat::yourAnswer}) {
        // Each pass resets the model and flow, so the second beat starts without the first beat's
        // miss or marks.
        model.reset();
        flow.reset();
        enter(beat);
        flow->goOn();  // no miss yet
        EXPECT_EQ(flow->beat(), beat);
        flow->handleOutcome(SpeechOutcome::noSpeech());
        // Once a noSpeech miss is counted, goOn moves to the next beat and marks that beat's
        // tiles, still without a review card.
        flow->goOn();
        EXPECT_EQ(flow->beat(), beat == Beat::yourOrder ? Beat::sheAsks : Beat::coffee);
        EXPECT_TRUE(
            flow->marks().contains(beat == Beat::yourOrder ? QStringLiteral("tiles1") : QStringLiteral("tiles2")));
        EXPECT_EQ(app().progress().deck.cards.size(), 0);
    }
}

TEST_F(OnboardingTest, ATakeSaidOutLoudIsKeptAndAnUnderstoodAnswerAfterACloseOneReplacesIt)
{
    enter(Beat::yourOrder);
    const QString text = flow->phrase(Beat::yourOrder)->text;
    flow->handleOutcome(verdict(SpeechOutcome::Kind::close, {1}, text));
    ASSERT_FALSE(flow->tilesReady());
    // Saying the phrase after a close verdict replaces it: the outcome becomes understood, no
    // words are off, and the take's file exists.
    ASSERT_TRUE(say());
    EXPECT_EQ(flow->outcomeName(), QStringLiteral("understood"));
    EXPECT_TRUE(flow->offWords().isEmpty());
    EXPECT_TRUE(flow->tilesReady());
    ASSERT_TRUE(flow->takes().contains(Beat::yourOrder));
    EXPECT_TRUE(QFileInfo::exists(flow->takes().value(Beat::yourOrder).fileURL));
}

class FirstWordsKeeping : public OnboardingTest {
public:
    // Says both phrases out loud.
    void sayBoth()
    {
        enter(Beat::yourOrder);
        ASSERT_TRUE(say());
        flow->goTo(Beat::yourAnswer);
        ASSERT_TRUE(say());
        ASSERT_EQ(flow->yourTakes().size(), 2);
    }
    // Lists files only, sorted by name, so comparisons do not depend on directory order.
    QStringList keptFiles() const { return QDir(model->firstWordsFolder()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(FirstWordsKeeping, KeepCopiesBothTakesAndKeepingAgainLetsThemGo)
{
    sayBoth();
    flow->keep();
    EXPECT_TRUE(flow->kept());
    EXPECT_EQ(keptFiles(), QStringList({QStringLiteral("1-p-water.wav"), QStringLiteral("2-p-thanks.wav")}));
    EXPECT_EQ(app().firstWords().size(), 2);
    // Keeping is a toggle: the second call removes the copies and clears the app's first words.
    flow->keep();
    EXPECT_FALSE(flow->kept());
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_TRUE(app().firstWords().isEmpty());
}

TEST_F(FirstWordsKeeping, AFailedCopyKeepsTheEarlierWords)
{
    sayBoth();
    const FirstWords earlier{app().firstWordsFolder()};
    // Seeds the folder with one earlier word, then deletes the answer's take so the next keep's
    // copy fails.
    ASSERT_TRUE(earlier.save({{QStringLiteral("p-two"), flow->takes().value(Beat::yourOrder).fileURL}}));
    app().setFirstWords(earlier.load());
    ASSERT_TRUE(QFile::remove(flow->takes().value(Beat::yourAnswer).fileURL));
    flow->keep();
    EXPECT_FALSE(flow->kept());
    EXPECT_EQ(keptFiles(), QStringList({QStringLiteral("1-p-two.wav")}));
    EXPECT_EQ(app().firstWords().size(), 1);
    // Searches the folder's parent for anything the failed keep left behind; no entry name there
    // may contain a hyphen.
    const QStringList leftovers = QDir(QFileInfo(app().firstWordsFolder()).absolutePath())
                                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : leftovers)
        EXPECT_FALSE(name.contains(QStringLiteral("-"))) << name.toStdString();
}

TEST_F(FirstWordsKeeping, InTheHeadThereIsNothingToKeepOrShare)
{
    enter(Beat::yourOrder, true);
    flow->keep();
    EXPECT_FALSE(flow->kept());
    // Starts with a value so the test can tell that share() really produced nullopt.
    std::optional<QString> shared = QStringLiteral("x");
    const auto sharing = [&]() -> Async<> { shared = co_await flow->share(); };
    ASSERT_TRUE(run(sharing()));
    EXPECT_FALSE(shared);
}

TEST_F(FirstWordsKeeping, ShareMakesOneFileReusesItAndThrowsItAwayAfterTheEnd)
{
    sayBoth();
    std::optional<QString> first, second;
    const auto twice = [&]() -> Async<> {
        first = co_await flow->share();
        second = co_await flow->share();
    };
    ASSERT_TRUE(run(twice(), 60s));
    ASSERT_TRUE(first);
    // The second share returns the same path as the first.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(QFileInfo::exists(*first));
    EXPECT_TRUE(first->endsWith(QStringLiteral("My first Japanese, with Amvi.m4a")));

    // Finishing while an export runs: nothing offered, its folder gone.
    flow->setShareURL(std::nullopt);
    // Once the share URL is cleared, the next share exports again, and finish(false) arrives one
    // turn into that export.
    std::optional<QString> late = QStringLiteral("x");
    const auto sharing = [&]() -> Async<> { late = co_await flow->share(); };
    auto task = startTask(scheduler, sharing());
    turn();
    flow->finish(false);
    ASSERT_TRUE(settle([&] { return task.isFinished(); }, 60s));
    EXPECT_FALSE(late);
    // No .m4a file may remain anywhere under the share root once the cancelled export settles.
    QDirIterator made(app().shareRoot(), {QStringLiteral("*.m4a")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(made.hasNext());
}
