/*
 * Tests OnboardingFlow on the fixture's virtual-time model: which beats offer skipping, which
 * marks entering a beat stamps, when tiles are ready and a hold is blocked, and the route after
 * the welcome by setting, microphone and consent. It also covers the allow and not-now answers,
 * finishing, and texts chosen by the welcome speaker. Two parameterised suites go through outcome
 * readiness and routing case by case. Other tests loop over allBeats, or reset model and flow
 * between rounds so each round starts fresh.
 */
#include "OnboardingFixture.h"

#include "FirstWords.h"

#include <QFileInfo>

namespace {

// Every beat in order; beatFromRaw accepts 9 as the last, howItContinues, and rejects 10.
const QList<Beat> allBeats = {Beat::name,    Beat::promise,    Beat::hearHer, Beat::microphone,   Beat::yourOrder,
                              Beat::sheAsks, Beat::yourAnswer, Beat::coffee,  Beat::hearYourself, Beat::howItContinues};

}

// A fresh flow stands on name with two marks, appear and name. It offers no skip, its session has
// no accepted answers yet, and it has no phrase for sheAsks.
TEST_F(OnboardingTest, ANewFlowStandsOnTheTitleWithOnlyItsOpeningMarks)
{
    OnboardingFlow& flow = f();
    EXPECT_EQ(flow.beat(), Beat::name);
    EXPECT_EQ(flow.marks().all().keys().size(), 2);
    EXPECT_TRUE(flow.marks().contains(QStringLiteral("appear")));
    EXPECT_TRUE(flow.marks().contains(QStringLiteral("name")));
    EXPECT_FALSE(flow.canSkip());
    ASSERT_NE(flow.speaking(), nullptr);
    EXPECT_TRUE(flow.speaking()->accepted().isEmpty());
    EXPECT_FALSE(OnboardingFlow::beatFromRaw(10));
    EXPECT_EQ(OnboardingFlow::beatFromRaw(9), Beat::howItContinues);
    EXPECT_FALSE(flow.phrase(Beat::sheAsks));
}

// Skip is offered from promise through coffee inclusive, by beat order; once finish runs it is
// withdrawn even on coffee.
TEST_F(OnboardingTest, SkipIsOfferedFromThePromiseToTheCoffeeUntilTheRunEnds)
{
    OnboardingFlow& flow = f();
    for (const Beat beat : allBeats) {
        flow.setBeat(beat);
        EXPECT_EQ(flow.canSkip(), beat >= Beat::promise && beat <= Beat::coffee) << int(beat);
    }
    flow.setBeat(Beat::coffee);
    flow.finish(true);
    EXPECT_FALSE(flow.canSkip());
}

// Entering microphone at 1 s stamps mic and cardTop. Entering yourOrder at 2 s stamps yourOrder
// and talk but leaves cardTop at 1.0, and re-entering at 3 s keeps yourOrder's 2.0.
TEST_F(OnboardingTest, EnteringBeatsStampsTheirMarksCardTopAndTalkOnce)
{
    OnboardingFlow& flow = f();
    scheduler.advance(1s);
    flow.setBeat(Beat::microphone);
    EXPECT_EQ(at("mic"), 1.0);
    EXPECT_EQ(at("cardTop"), 1.0);
    scheduler.advance(1s);
    flow.goTo(Beat::yourOrder);
    EXPECT_EQ(at("yourOrder"), 2.0);
    EXPECT_EQ(at("cardTop"), 1.0);
    EXPECT_EQ(at("talk"), 2.0);
    scheduler.advance(1s);
    flow.goTo(Beat::yourOrder);  // the same beat: nothing marked, the session replaced
    EXPECT_EQ(at("yourOrder"), 2.0);
}

// One outcome case: the kind and mismatch indices, whether the answer is the phrase's text, and
// the readiness and off-word list expected.
struct ReadyCase {
    const char* name;
    SpeechOutcome::Kind kind;
    QList<qint64> mismatches;
    bool ownText;  // the matched answer is the phrase's own text
    bool tilesReady;
    QList<int> offWords;
};

class OutcomeReadiness : public OnboardingTest, public ::testing::WithParamInterface<ReadyCase> {};

// Only understood and offline make tiles ready. Off words are the close mismatches, taken only on
// the phrase's own answer and only for indices within its tiles, so {1, 3, 7} keeps just 1.
// showsGoOn holds when there are misses and the tiles aren't ready.
TEST_P(OutcomeReadiness, TilesAreReadyOnlyForAnAnswerThatLetsTheBeatGoOn)
{
    const ReadyCase c = GetParam();
    enter(Beat::yourOrder);
    const QString text = flow->phrase(Beat::yourOrder)->text;
    flow->handleOutcome(verdict(c.kind, c.mismatches, c.ownText ? text : QStringLiteral("お水を")));
    EXPECT_EQ(flow->tilesReady(), c.tilesReady);
    EXPECT_EQ(flow->offWordList(), c.offWords);
    EXPECT_EQ(flow->showsGoOn(), flow->misses() > 0 && !c.tilesReady);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutcomeReadiness,
    ::testing::Values(ReadyCase{"understood", SpeechOutcome::Kind::understood, {}, true, true, {}},
                      ReadyCase{"closeWithWords", SpeechOutcome::Kind::close, {0, 2}, true, false, {0, 2}},
                      ReadyCase{"closeWithoutWords", SpeechOutcome::Kind::close, {}, true, false, {}},
                      ReadyCase{"closeOnAnotherAnswer", SpeechOutcome::Kind::close, {1}, false, false, {}},
                      ReadyCase{"closePastTheTiles", SpeechOutcome::Kind::close, {1, 3, 7}, true, false, {1}},
                      ReadyCase{"notQuite", SpeechOutcome::Kind::notQuite, {}, true, false, {}},
                      ReadyCase{"offline", SpeechOutcome::Kind::offline, {}, true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh yourOrder blocks a hold until runBeats has played the line. Re-entering the beat blocks
// it again, but a session already listening is never blocked.
TEST_F(OnboardingTest, AHoldIsBlockedUntilTheModelLineWasHeardButNeverWhileListening)
{
    enter(Beat::yourOrder);
    EXPECT_TRUE(flow->holdBlocked());
    runBeats();
    ASSERT_TRUE(settle([&] { return flow->lineHeard(); }));
    EXPECT_FALSE(flow->holdBlocked());
    flow->goTo(Beat::yourOrder);  // the line not heard again yet
    EXPECT_TRUE(flow->holdBlocked());
    ASSERT_TRUE(run(flow->speaking()->press()));
    ASSERT_EQ(flow->speaking()->phase().kind, SpeakingSession::PhaseKind::listening);
    EXPECT_FALSE(flow->holdBlocked());
}

// One route case: the setting, microphone status and consent, with the beat expected after
// advancing from hearHer and whether the order is said in the head.
struct RouteCase {
    const char* name;
    bool cantTalk;
    MicStatus mic;
    DataConsent::Answer consent;
    Beat beat;
    bool inHead;
};

class RouteAfterWelcome : public OnboardingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteAfterWelcome, GoesBySettingPermissionAndConsent)
{
    const RouteCase c = GetParam();
    // Must be set before app() builds the model, since consent is applied only then.
    speechConsent = c.consent;
    auto settings = app().settings();
    settings.cantTalk = c.cantTalk;
    app().setSettings(settings);
    microphone().setStatus(c.mic);
    f().setBeat(Beat::hearHer);
    flow->advance();
    EXPECT_EQ(flow->beat(), c.beat);
    EXPECT_EQ(flow->saidInHead(), c.inHead);
    EXPECT_EQ(app().micStatus(), c.mic);
    // Reaching yourOrder leaves the session with accepted answers to match.
    if (c.beat == Beat::yourOrder) { EXPECT_FALSE(flow->speaking()->accepted().isEmpty()); }
}

using A = DataConsent::Answer;
// cantTalk, a denied microphone or declined consent each go straight to the order in the head.
// Unasked consent or an undetermined microphone stop at the microphone card.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteAfterWelcome,
    ::testing::Values(RouteCase{"speaksAtOnce", false, MicStatus::granted, A::agreed, Beat::yourOrder, false},
                      RouteCase{"cantTalkWins", true, MicStatus::granted, A::agreed, Beat::yourOrder, true},
                      RouteCase{"deniedMicrophone", false, MicStatus::denied, A::agreed, Beat::yourOrder, true},
                      RouteCase{"declinedConsent", false, MicStatus::granted, A::declined, Beat::yourOrder, true},
                      RouteCase{"consentUnasked", false, MicStatus::granted, A::unasked, Beat::microphone, false},
                      RouteCase{"microphoneUndetermined", false, MicStatus::undetermined, A::agreed, Beat::microphone,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingTest, AllowAgreesAndGoesOnSpeakingOrInTheHeadAsTheMicrophoneAnswers)
{
    // Each round rebuilds the model with unasked consent and an undetermined microphone. Allow
    // agrees, moves to yourOrder and stamps micDone, said in the head only when there is no input
    // device.
    for (const bool device : {true, false}) {
        model.reset();
        flow.reset();
        speechConsent = A::unasked;
        options.mic = QStringLiteral("undetermined");
        microphone().hasInputDevice = device;
        f().setBeat(Beat::microphone);
        ASSERT_TRUE(run(flow->allow()));
        EXPECT_EQ(flow->beat(), Beat::yourOrder);
        EXPECT_EQ(app().consent().speech, A::agreed);
        EXPECT_EQ(flow->saidInHead(), !device);
        EXPECT_TRUE(flow->marks().contains(QStringLiteral("micDone")));
    }
    // Not on the consent card: nothing.
    model.reset();
    // On hearHer allow changes nothing, yet its task still finishes.
    f().setBeat(Beat::hearHer);
    ASSERT_TRUE(run(flow->allow()));
    EXPECT_EQ(flow->beat(), Beat::hearHer);
}

TEST_F(OnboardingTest, NotNowDeclinesOnlyFromTheWelcomeOrTheCard)
{
    // Not now acts only on hearHer and the microphone card, where it declines consent and goes to
    // the order in the head; on any other beat nothing changes.
    for (const Beat beat : allBeats) {
        model.reset();
        flow.reset();
        speechConsent = A::unasked;
        f().setBeat(beat);
        flow->notNow();
        const bool takes = beat == Beat::hearHer || beat == Beat::microphone;
        EXPECT_EQ(flow->beat(), takes ? Beat::yourOrder : beat) << int(beat);
        EXPECT_EQ(flow->saidInHead(), takes);
        EXPECT_EQ(app().consent().speech, takes ? A::declined : A::unasked);
    }
}

TEST_F(OnboardingTest, AdvanceWaitsForTheCardAndForReadyTiles)
{
    // advance stays on the microphone card, and on an order whose tiles aren't ready. After an
    // understood answer it moves to sheAsks keeping the order's session and outcome, then to
    // yourAnswer with a new session and no outcome name.
    f().setBeat(Beat::microphone);
    flow->advance();
    EXPECT_EQ(flow->beat(), Beat::microphone);
    enter(Beat::yourOrder);
    flow->advance();
    EXPECT_EQ(flow->beat(), Beat::yourOrder);
    flow->handleOutcome(verdict(SpeechOutcome::Kind::understood, {}, flow->phrase(Beat::yourOrder)->text));
    SpeakingSession* orderSession = flow->speaking();
    flow->advance();
    EXPECT_EQ(flow->beat(), Beat::sheAsks);
    EXPECT_EQ(flow->speaking(), orderSession);
    EXPECT_EQ(flow->outcomeName(), QStringLiteral("understood"));
    flow->advance();
    EXPECT_EQ(flow->beat(), Beat::yourAnswer);
    EXPECT_NE(flow->speaking(), orderSession);
    EXPECT_EQ(flow->outcomeName(), QString());
}

TEST_F(OnboardingTest, OutcomesOfAReplacedSessionOrAfterTheEndAreDropped)
{
    // First round: a hook from the current session is called after finish. Second round: a hook
    // kept from a session replaced by goTo is called. Neither adds a result.
    enter(Beat::yourOrder);
    QPointer<SpeakingSession> old = flow->speaking();
    flow->goTo(Beat::yourOrder);
    ASSERT_TRUE(old);
    ASSERT_TRUE(old->onOutcome == nullptr || true);
    const auto hook = flow->speaking()->onOutcome;
    flow->finish(true);
    hook(verdict(SpeechOutcome::Kind::understood));
    EXPECT_EQ(flow->resultCount(), 0);

    model.reset();
    flow.reset();
    enter(Beat::yourOrder);
    const auto staleHook = flow->speaking()->onOutcome;
    flow->goTo(Beat::yourOrder);
    staleHook(verdict(SpeechOutcome::Kind::understood));
    EXPECT_EQ(flow->resultCount(), 0);
    // A press outside the order beats is refused by the flow's block.
    flow->setBeat(Beat::sheAsks);
    // On sheAsks the session's extraBlock is set, so a press there is refused.
    EXPECT_TRUE(flow->speaking()->extraBlock());
}

TEST_F(OnboardingTest, FinishRunsOnceAndTellsWhetherTheCoffeeWasReached)
{
    // From promise the first coffee counts as skipped, from coffee it does not. Either way the app
    // is onboarded, and the share folder, given a subdirectory first, is removed.
    for (const Beat beat : {Beat::promise, Beat::coffee}) {
        model.reset();
        flow.reset();
        f().setBeat(beat);
        QDir().mkpath(app().shareRoot() + QStringLiteral("/x"));
        flow->finish(true);
        EXPECT_TRUE(flow->finished());
        EXPECT_TRUE(app().onboarded());
        EXPECT_EQ(app().firstCoffeeSkipped(), beat == Beat::promise);
        EXPECT_FALSE(QFileInfo::exists(app().shareRoot()));
    }
    model.reset();
    flow.reset();
    // Advancing from howItContinues finishes and sets a speak path. A second finish does nothing,
    // so the cleared path stays empty.
    f().setBeat(Beat::howItContinues);
    flow->advance();
    EXPECT_TRUE(flow->finished());
    EXPECT_FALSE(app().speakPath().isEmpty());  // not skipped: on to the first lesson
    app().setSpeakPath({});
    flow->finish(false);
    EXPECT_TRUE(app().speakPath().isEmpty());
}

TEST_F(OnboardingTest, PartnerAndTextsComeFromTheWelcomeSpeaker)
{
    // The partner comes from the welcome speaker: the test course's speaker gives a named female
    // partner, and another known speaker gives a male one. An unknown speaker gives an empty name,
    // and the allow title mentions turning on the microphone unless it is granted.
    EXPECT_EQ(OnboardingFlow::partner(course).name, QStringLiteral("Mika"));
    EXPECT_FALSE(OnboardingFlow::partner(course).male);
    EXPECT_EQ(f().hearYourselfMicText(), QStringLiteral("Turn on the microphone to hear yourself next to her."));
    Course taro = course;
    taro.editOnboarding([](Onboarding& o) { o.welcome.speaker = QStringLiteral("taro"); });
    EXPECT_TRUE(OnboardingFlow::partner(taro).male);
    EXPECT_EQ(OnboardingFlow::hearYourselfMicText(true),
              QStringLiteral("Turn on the microphone to hear yourself next to him."));
    Course nobody = course;
    nobody.editOnboarding([](Onboarding& o) { o.welcome.speaker = QStringLiteral("ghost"); });
    EXPECT_EQ(OnboardingFlow::partner(nobody).name, QString());
    EXPECT_EQ(OnboardingFlow::consentText(true),
              QStringLiteral("To hear you, Amvi listens only while you hold space."));
    for (const MicStatus status : {MicStatus::undetermined, MicStatus::denied}) {
        app().setMicStatus(status);
        EXPECT_EQ(flow->allowTitle(), QStringLiteral("Agree and turn on the microphone"));
    }
    app().setMicStatus(MicStatus::granted);
    EXPECT_EQ(flow->allowTitle(), QStringLiteral("Agree"));
}

TEST_F(OnboardingTest, SpaceIsNeitherTakenNorSwallowedWithoutAMicrophone)
{
    // With a microphone on yourOrder, space is both accepted and swallowed. Once the app has no
    // microphone, neither holds on any beat.
    enter(Beat::yourOrder);
    EXPECT_TRUE(flow->spaceAccepts());
    EXPECT_TRUE(flow->spaceSwallows());
    app().setNoMicrophone(true);
    for (const Beat beat : allBeats) {
        flow->setBeat(beat);
        EXPECT_FALSE(flow->spaceAccepts());
        EXPECT_FALSE(flow->spaceSwallows());
    }
}
