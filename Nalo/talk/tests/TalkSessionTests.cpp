/*
 * Unit tests of TalkSession on the Talk fixture. They cover preparation, and how transcripts and
 * client failures become lines or problems. They also cover what each turn request carries, the
 * turn limit, line shaping, speaking blocks, consent, rests, help, keeping phrases on finish and
 * the voice race. Most tests start from inScene, queue scripted replies or failures on the fake
 * client, speak through transcribed and settleTurn, then read back entries, met goals, problems
 * and recorded requests. The voice tests swap in SlowVoice. It forwards turns and help but answers
 * voice requests after a chosen virtual delay, while virtual time is run in 50 ms steps so
 * coroutines and Qt events keep pace.
 */
#include "Player.h"
#include "TalkFixture.h"

#include "RestingEnd.h"

#include <QDir>

namespace {

using Problem = TalkSession::Problem;
using Kind = Problem::Kind;
using Stage = TalkSession::Stage;

TEST_F(Talk, StartsWithThePreparationOrStraightInConversation)
{
    // The default scene has three phrases, giving one preparation speaking session per phrase.
    auto prep = talkSession();
    EXPECT_EQ(prep->stage(), Stage::prep);
    ASSERT_NE(prep->prepSpeaking(), nullptr);
    EXPECT_EQ(prep->prepSpeaking()->accepted(), QStringList{QStringLiteral("ありがとう。")});
    SpeakingSession* first = prep->prepSpeaking();
    // Each advance replaces the speaking session with a new one for the next phrase.
    prep->advancePrep();
    EXPECT_EQ(prep->prepIndex(), 1);
    EXPECT_NE(prep->prepSpeaking(), first);
    prep->advancePrep();
    prep->advancePrep();
    // After the third advance the preparation is over: the opening is the only entry and three
    // suggestions are shown.
    EXPECT_EQ(prep->stage(), Stage::scene);
    EXPECT_EQ(prep->prepSpeaking(), nullptr);
    ASSERT_EQ(prep->entries().size(), 1);
    EXPECT_EQ(prep->entries()[0].japanese, scene().opening.japanese);
    EXPECT_EQ(prep->suggestions().size(), 3);

    // Unknown phrase ids leave nothing to prepare, so the session starts in conversation. The open
    // level shows no suggestions. Four phrases, one of them repeated, still give three
    // suggestions.
    const struct {
        const char* name;
        QStringList phrases;
        TalkLevel level;
        qsizetype suggestions;
        Stage stage;
    } cases[] = {
        {"unknown phrases: no preparation",
         {QStringLiteral("p-none"), QStringLiteral("p-nothing")},
         TalkLevel::beginner,
         0,
         Stage::scene},
        {"open level: no suggestions", {QStringLiteral("p-thanks")}, TalkLevel::open, 0, Stage::prep},
        {"four phrases: three suggested",
         {QStringLiteral("p-thanks"), QStringLiteral("p-two"), QStringLiteral("p-water"), QStringLiteral("p-thanks")},
         TalkLevel::beginner,
         3,
         Stage::prep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = talkSession(scene(c.phrases), c.level);
        EXPECT_EQ(s->stage(), c.stage);
        // beginScene leaves exactly the opening, with id 0, in every case, whether or not a
        // preparation came first.
        s->beginScene();
        EXPECT_EQ(s->entries().size(), 1);
        EXPECT_EQ(s->entries()[0].id, 0);
        EXPECT_EQ(s->suggestions().size(), c.suggestions);
    }
}

TEST_F(Talk, EveryCheckedPreparationAttemptIsRecorded)
{
    // The scripted recogniser hears the phrase, and each checked press and release adds one review
    // rep, so two attempts give reps of 2.
    hear("ありがとう");
    auto s = talkSession();
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(run(s->prepSpeaking()->press()));
        ASSERT_TRUE(run(s->prepSpeaking()->release()));
    }
    const auto card = app().progress().deck.cards.find(ReviewItemID::say(QStringLiteral("p-thanks")));
    ASSERT_NE(card, app().progress().deck.cards.end());
    EXPECT_EQ(card->reps, 2);
}

TEST_F(Talk, TranscriptsBecomeLinesOrProblems)
{
    const Date until = clock.addingSeconds(600);
    const struct {
        const char* name;
        Transcript transcript;
        std::optional<Kind> problem;
        qsizetype entries;
    } cases[] = {
        {"text", Transcript::text(HeardTake::fromText(QStringLiteral("コーヒーをください"))), std::nullopt, 3},
        {"resting", Transcript::resting(until), Kind::speechResting, 1},
        {"no speech", Transcript::noSpeech(), Kind::noSpeech, 1},
        {"offline", Transcript::offline(), Kind::offline, 1},
        {"unavailable", Transcript::unavailable(), Kind::notHeard, 1},
        {"blanks only", Transcript::text(HeardTake{QStringLiteral(" \n\u3000"), {}}), std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = inScene();
        // Only the resting case also puts the app itself at rest until the same moment.
        if (c.transcript.kind == Transcript::Kind::resting) app().setRestingUntil(until);
        s->transcribed(c.transcript);
        settleTurn(*s);
        EXPECT_EQ(s->problem() ? std::optional(s->problem()->kind) : std::nullopt, c.problem);
        EXPECT_EQ(s->entries().size(), c.entries);
    }
    // Outside the conversation nothing happens.
    auto prep = talkSession();
    prep->transcribed(Transcript::noSpeech());
    EXPECT_FALSE(prep->problem());
    prep->finish(true);
    prep->transcribed(Transcript::text(HeardTake::fromText(QStringLiteral("はい"))));
    EXPECT_TRUE(prep->entries().isEmpty());
}

TEST_F(Talk, ATurnSendsTheConversationAndTakesInTheReply)
{
    auto s = inScene();
    // The first reply marks one real goal and one unknown id, adds a correction and offers five
    // suggestions. The second reply reports the first goal as unmet and a second goal as met.
    TalkTurnReply first =
        reply("{店内|てんない} です か？", {{QStringLiteral("order"), true}, {QStringLiteral("not-a-goal"), true}});
    first.corrections = {TalkCorrection{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}};
    first.suggestions = {TalkLine{QStringLiteral("一"), {}}, TalkLine{QStringLiteral("二"), {}},
                         TalkLine{QStringLiteral("三"), {}}, TalkLine{QStringLiteral("四"), {}},
                         TalkLine{QStringLiteral("五"), {}}};
    queueTurn(first);
    queueTurn(reply("はい。", {{QStringLiteral("order"), false}, {QStringLiteral("thats-all"), true}}));
    // A help line set before the turn is cleared once the turn is taken in.
    s->setHelpLine(TalkLine{QStringLiteral("x"), QStringLiteral("y")});
    say(*s, "コーヒーをください");
    say(*s, "以上です");

    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].sceneId, QStringLiteral("cafe"));
    EXPECT_EQ(sent[0].learnerLine, QStringLiteral("コーヒーをください"));
    // History holds the entries before the learner's line, so the first request has 1 and the
    // second has 3. goalsMet lists the goals met before that send.
    EXPECT_EQ(sent[0].history.size(), 1);
    EXPECT_TRUE(sent[0].goalsMet.isEmpty());
    EXPECT_EQ(sent[1].history.size(), 3);
    EXPECT_EQ(sent[1].goalsMet, QStringList{QStringLiteral("order")});

    ASSERT_EQ(s->entries().size(), 5);
    // Corrections are attached to the learner's entry at index 1, and that entry is marked
    // answered.
    EXPECT_TRUE(s->entries()[1].answered);
    EXPECT_EQ(s->entries()[1].corrections.size(), 1);
    EXPECT_EQ(s->entries()[2].japanese, QStringLiteral("{店内|てんない} です か？"));
    // Unknown ids are ignored and nothing is ever taken back.
    EXPECT_EQ(s->met(), (QSet<QString>{QStringLiteral("order"), QStringLiteral("thats-all")}));
    EXPECT_TRUE(s->suggestions().isEmpty());
    EXPECT_FALSE(s->helpLine());
    EXPECT_FALSE(s->pendingLine());
    EXPECT_EQ(s->allCorrections().size(), 1);
    // One of the two learner lines carried a correction; allCorrections has one entry and
    // linesSaidWell has one.
    EXPECT_EQ(s->linesSaidWell().size(), 1);

    // With the same five-suggestion reply, the open level shows none and the beginner level shows
    // three.
    auto open = inScene(TalkLevel::open);
    queueTurn(first);
    say(*open, "はい");
    EXPECT_TRUE(open->suggestions().isEmpty());
    auto beginner = inScene();
    queueTurn(first);
    say(*beginner, "はい");
    EXPECT_EQ(beginner->suggestions().size(), 3);
}

TEST_F(Talk, TheTwelfthLineEndsTheConversation)
{
    auto s = inScene();
    {
        std::lock_guard lock(talk().mutex);
        // Without a default turn, replies fall back to the scene's fallback line and never end the
        // scene. Only the twelve-line limit can end it.
        talk().defaultTurn = nullptr;  // the scene's fallback, never done
    }
    for (int line = 1; line <= 12; ++line) {
        EXPECT_FALSE(s->done()) << line;
        say(*s, "はい");
    }
    EXPECT_TRUE(s->done());
    EXPECT_EQ(s->learnerLineCount(), 12);
    EXPECT_FALSE(s->canSpeak());
}

TEST_F(Talk, ALongLineIsCutTo200ScalarsWithItsTokens)
{
    // Two spaces, 250 characters and a newline trim down to 250 characters, which are cut to 200.
    // With ten characters per token, 20 tokens cover those 200.
    const QString text = QStringLiteral("  ") + QString(250, QChar(u'あ')) + QStringLiteral("\n");
    QList<HeardToken> tokens;
    for (int i = 0; i < 25; ++i)
        tokens.append(HeardToken{QString(10, QChar(u'あ')), std::nullopt, false});
    const HeardTake shaped = TalkSession::shapeHeardLine(text, tokens);
    EXPECT_EQ(shaped.text, QString(200, QChar(u'あ')));
    EXPECT_EQ(shaped.tokens.size(), 20);
    QString wide;
    // The character lies outside the Basic Multilingual Plane, so it takes two UTF-16 units. 201
    // of them are cut to 200 scalars, which is 400 units.
    for (int i = 0; i < 201; ++i)
        wide += QStringLiteral("\U00020B9F");
    EXPECT_EQ(TalkSession::shapeHeardLine(wide, {}).text, wide.left(400));
}

TEST_F(Talk, FailuresBecomeProblemsAndSomeCanBeRetried)
{
    // Resting and off are not resent on retry, so they add one request. The other kinds send the
    // same request a second time.
    const struct {
        const char* name;
        TalkFailure failure;
        Kind problem;
        bool retries;
    } cases[] = {
        {"resting", TalkFailure::resting(30), Kind::resting, false},
        {"bug", TalkFailure::bug(404), Kind::failed, true},
        {"offline", TalkFailure::offline(), Kind::offline, true},
        {"off", TalkFailure::off(), Kind::off, false},
        {"unavailable", TalkFailure::unavailable(), Kind::failed, true},
        {"no line", TalkFailure::noLine(), Kind::failed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = inScene();
        const qsizetype before = requests().size();
        queueTurn(std::unexpected(c.failure));
        say(*s, "コーヒーをください");
        ASSERT_TRUE(s->problem());
        EXPECT_EQ(s->problem()->kind, c.problem);
        // Every failure keeps the learner line as pending, with its entry unanswered.
        EXPECT_EQ(s->pendingLine(), QStringLiteral("コーヒーをください"));
        EXPECT_FALSE(s->entries().back().answered);
        s->retry();
        settleTurn(*s);
        EXPECT_EQ(requests().size(), before + (c.retries ? 2 : 1));
        if (c.retries) {
            // The resent request equals the first, and its reply answers the same learner entry.
            EXPECT_EQ(requests().back(), requests()[before]);
            EXPECT_EQ(s->entries().size(), 3);  // the reply answers the same line
            EXPECT_TRUE(s->entries()[1].answered);
        }
    }
}

TEST_F(Talk, SpeakingIsAllowedOnlyInAQuietConversation)
{
    // Answering, done, resting, off, speech resting, ended, declined and no microphone all block
    // speaking. A failed send or no speech leaves the learner free to try again. Space accepts
    // exactly when speaking is allowed.
    const struct {
        const char* name;
        std::function<void(TalkSession&)> make;
        bool canSpeak;
        bool blocks;
    } cases[] = {
        {"idle", [](TalkSession&) {}, true, false},
        {"answering", [](TalkSession& s) { s.setAnswering(true); }, false, true},
        {"done", [](TalkSession& s) { s.setDone(true); }, false, true},
        {"failed", [](TalkSession& s) { s.setProblem(Problem::of(Kind::failed)); }, true, false},
        {"no speech", [](TalkSession& s) { s.setProblem(Problem::of(Kind::noSpeech)); }, true, false},
        {"resting", [](TalkSession& s) { s.setProblem(Problem::of(Kind::resting)); }, false, true},
        {"off", [](TalkSession& s) { s.setProblem(Problem::of(Kind::off)); }, false, true},
        {"speech resting", [](TalkSession& s) { s.setProblem(Problem::of(Kind::speechResting)); }, false, true},
        {"ended", [](TalkSession& s) { s.finish(true); }, false, true},
        {"talk declined", [](TalkSession& s) { s.app().declineTalk(); }, false, true},
        {"no microphone", [](TalkSession& s) { s.app().setNoMicrophone(true); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        auto s = inScene();
        c.make(*s);
        EXPECT_EQ(s->canSpeak(), c.canSpeak);
        EXPECT_EQ(s->blocksSpeaking(), c.blocks);
        EXPECT_EQ(s->spaceAccepts(), c.canSpeak);
    }
}

TEST_F(Talk, UnderABlockSpaceRecordsNothing)
{
    auto s = inScene();
    // With the microphone denied, the press never reaches listening, and no entry or request
    // follows.
    app().setMicStatus(MicStatus::denied);
    ASSERT_TRUE(run(s->speaking()->press()));
    EXPECT_NE(kind(*s->speaking()), SpeakingSession::PhaseKind::listening);
    ASSERT_TRUE(run(s->speaking()->release()));
    EXPECT_EQ(s->entries().size(), 1);
    // Space is kept from the window but starts nothing.
    EXPECT_TRUE(s->space()->press());
    EXPECT_FALSE(s->space()->held());
    EXPECT_TRUE(s->space()->keyUp());
    settleTurn(*s);
    EXPECT_EQ(kind(*s->speaking()), SpeakingSession::PhaseKind::idle);
    EXPECT_EQ(s->entries().size(), 1);
    EXPECT_TRUE(requests().isEmpty());

    // Without the block Space talks, and the line goes out.
    app().setMicStatus(MicStatus::granted);
    ASSERT_TRUE(s->space()->press());
    EXPECT_TRUE(s->space()->held());
    s->space()->keyUp();
    settle([&] { return s->learnerLineCount() == 1; });
    settleTurn(*s);
    EXPECT_EQ(requests().size(), 1);
}

TEST_F(Talk, WithoutTalkConsentNothingIsSentUntilTheLearnerAgrees)
{
    auto s = inScene();
    DataConsent consent = app().consent();
    // With Talk consent unasked, the send is refused with a failed problem, the consent prompt is
    // raised and any pending scene is cleared.
    consent.talk = DataConsent::Answer::unasked;
    app().setConsent(consent);
    app().pendingTalkScene = QStringLiteral("hotel");
    say(*s, "コーヒーをください");
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(s->problem(), Problem::of(Kind::failed));
    EXPECT_TRUE(app().showTalkConsent());
    EXPECT_FALSE(app().pendingTalkScene);

    app().setShowTalkConsent(false);
    s->retry();
    settleTurn(*s);
    // Retrying before agreeing raises the prompt again and still sends nothing.
    EXPECT_TRUE(app().showTalkConsent());  // asked again
    EXPECT_TRUE(requests().isEmpty());

    // Agreeing with no scene pending keeps the speak tab. The retry then sends the held line and
    // its reply brings the entries to three.
    app().agreeToTalk();
    EXPECT_EQ(app().tab(), AppTab::speak);  // no scene was pending
    s->retry();
    settle([&] { return s->entries().size() == 3; });
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests()[0].learnerLine, QStringLiteral("コーヒーをください"));
}

TEST_F(Talk, ARestLiftsWhenItEndsWithItsEndWorded)
{
    // The clock is set to noon UTC, so a 30-second rest ends on the same day and its words do not
    // say tomorrow.
    clock = Date::fromSecondsSince1970(QDateTime(QDate(2026, 3, 7), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch());
    auto s = inScene();
    queueTurn(std::unexpected(TalkFailure::resting(30)));
    say(*s, "はい");
    ASSERT_EQ(s->problem() ? std::optional(s->problem()->kind) : std::nullopt, Kind::resting);
    EXPECT_EQ(s->problemMessage(),
              QString(QStringLiteral("Talk is resting ") + RestingEnd::words(clock, clock.addingSeconds(30), Calendar{})
                      + QStringLiteral(". Lessons and Review keep working.")));
    EXPECT_FALSE(s->problemMessage().contains(QStringLiteral("tomorrow")));
    EXPECT_FALSE(s->canSpeak());
    // At 29.9 s the rest still holds, and at 30 s it lifts and speaking is allowed again.
    scheduler.advance(std::chrono::milliseconds(29900));
    EXPECT_TRUE(s->problem());
    scheduler.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(s->problem());
    EXPECT_TRUE(s->canSpeak());

    // A rest past the day's end says tomorrow; a huge one is cut to a day.
    queueTurn(std::unexpected(TalkFailure::resting(999999999)));
    say(*s, "はい");
    ASSERT_TRUE(s->problem());
    EXPECT_EQ(s->problem()->until, clock.addingSeconds(86400));
    EXPECT_TRUE(s->problemMessage().contains(QStringLiteral("until tomorrow")));

    // The speech checks' rest lifts when the app's rest ends.
    auto t = inScene();
    // This rest follows the app's rest and the clock. Advancing the scheduler alone keeps it, and
    // it lifts on the tick after the clock has moved past the end.
    app().setRestingUntil(clock.addingSeconds(60));
    t->transcribed(Transcript::resting(clock.addingSeconds(60)));
    EXPECT_EQ(t->problem()->kind, Kind::speechResting);
    scheduler.advance(std::chrono::seconds(59));
    EXPECT_TRUE(t->problem());
    clock = clock.addingSeconds(60);
    scheduler.advance(std::chrono::seconds(2));
    EXPECT_FALSE(t->problem());
    EXPECT_TRUE(t->canSpeak());
}

TEST_F(Talk, HelpSendsTrimmedCutTextAndWordsItsFailures)
{
    auto s = inScene();
    s->setHelpProblem(QStringLiteral("before"));
    // Help text made of blanks sends nothing and leaves the earlier help problem in place.
    ASSERT_TRUE(run(s->askHelp(QStringLiteral("   \n"))));
    EXPECT_EQ(s->helpProblem(), QStringLiteral("before"));
    {
        std::lock_guard lock(talk().mutex);
        talk().helps.push_back(TalkLine{QStringLiteral("{食後|しょくご} で"), QStringLiteral("After the meal")});
    }
    // The leading space is trimmed and 150 characters are cut to 120 before sending, as the
    // recorded request shows.
    ASSERT_TRUE(run(s->askHelp(QStringLiteral(" ") + QString(150, QChar(u'a')))));
    EXPECT_EQ(s->helpLine(), (TalkLine{QStringLiteral("{食後|しょくご} で"), QStringLiteral("After the meal")}));
    EXPECT_FALSE(s->helpProblem());
    {
        std::lock_guard lock(talk().mutex);
        EXPECT_EQ(talk().helpRequests, QStringList{QString(120, QChar(u'a'))});
    }
    // Each help failure gets its own wording, except a bug and unavailability, which share one
    // message.
    const std::pair<TalkFailure, const char*> failures[] = {
        {TalkFailure::noLine(), "Try saying it another way."},
        {TalkFailure::unavailable(), "That didn’t come through. Try again in a moment."},
        {TalkFailure::bug(400), "That didn’t come through. Try again in a moment."},
        {TalkFailure::off(), "Talk is off for now. Lessons and Review keep working."},
        {TalkFailure::offline(), "You’re offline. Talk needs the internet. Lessons and Review keep working."},
    };
    for (const auto& [failure, message] : failures) {
        {
            std::lock_guard lock(talk().mutex);
            talk().helps.push_back(std::unexpected(failure));
        }
        ASSERT_TRUE(run(s->askHelp(QStringLiteral("tea"))));
        EXPECT_FALSE(s->helpLine());
        EXPECT_EQ(s->helpProblem(), QString::fromUtf8(message));
    }
    DataConsent consent = app().consent();
    consent.talk = DataConsent::Answer::unasked;
    app().setConsent(consent);
    // Without Talk consent, help explains that Talk is off and names the partner.
    ASSERT_TRUE(run(s->askHelp(QStringLiteral("tea"))));
    EXPECT_EQ(s->helpProblem(),
              QString(QStringLiteral("Talk with the AI partner is off. Turn it on in Settings to talk with ")
                      + s->partnerName() + QStringLiteral(".")));
}

TEST_F(Talk, FinishingKeepsThreePhrasesAfterTheChecksAndLeavingDoesNotLoseThem)
{
    auto s = inScene();
    // A reply marked done ends the scene after a single line.
    queueTurn(TalkTurnReply{TalkLine{QStringLiteral("はい。"), {}}, {}, {}, true, {}});
    say(*s, "ありがとう");
    ASSERT_TRUE(s->done());
    // finish moves to the end stage at once and records the scene as done, while kept stays empty
    // until the checks finish.
    s->finish(false);
    // The stage moves at once; the checks arrive later, also after the screen is gone.
    EXPECT_EQ(s->stage(), Stage::end);
    EXPECT_TRUE(s->kept().isEmpty());
    EXPECT_TRUE(app().talkDone().contains(QStringLiteral("cafe")));
    // The task handle is copied out, so it can be awaited after the session is gone. The cards
    // still appear after leave and reset.
    const Task<> keeping = s->keepTask();
    s->leave();
    s.reset();
    ASSERT_TRUE(settle([&] { return keeping.isFinished(); }));
    for (const char* id : {"p-thanks", "p-two", "p-water"})
        EXPECT_TRUE(app().progress().deck.cards.contains(ReviewItemID::say(QString::fromLatin1(id)))) << id;

    // Said first, kept last.
    const QList<Phrase> phrases{
        *app().course().phrase(QStringLiteral("p-thanks")), *app().course().phrase(QStringLiteral("p-two")),
        *app().course().phrase(QStringLiteral("p-water")), *app().course().phrase(QStringLiteral("p-thanks"))};
    // The said line matches the first phrase, so it goes last. The repeated phrase counts once,
    // and three are kept.
    const QList<Phrase> kept =
        TalkSession::keptPhrases(phrases, {QStringLiteral("ありがとう")}, app().course().lexicon());
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0].id, QStringLiteral("p-two"));
    EXPECT_EQ(kept[1].id, QStringLiteral("p-water"));
    EXPECT_EQ(kept[2].id, QStringLiteral("p-thanks"));

    // Ended early: not done, phrases still kept.
    auto early = inScene();
    // A later finish(false) does not clear the early end, and three phrases are still kept.
    early->finish(true);
    early->finish(false);
    EXPECT_TRUE(early->endedByLearner());
    ASSERT_TRUE(settle([&] { return early->keepTask().isFinished(); }));
    EXPECT_EQ(early->kept().size(), 3);
}

// A client whose voice answers after a delay on virtual time.
class SlowVoice : public TalkClient {
public:
    SlowVoice(TalkClient& inner, Scheduler& clock) : inner(inner), clock(clock) {}
    TalkClient& inner;
    Scheduler& clock;
    // nullopt means the voice request waits a year of virtual time, so in these tests it never
    // answers.
    std::optional<Duration> delay;  // none: never answers
    std::optional<QByteArray> audio;
    int voiceCalls = 0;

    // Turn and help requests pass through to the wrapped client unchanged.
    Async<std::expected<TalkTurnReply, TalkFailure>> turn(TalkTurnRequest r) override
    {
        return inner.turn(std::move(r));
    }
    Async<std::expected<TalkLine, TalkFailure>> help(QString s, QString e) override
    {
        return inner.help(std::move(s), std::move(e));
    }
    // Each voice request is counted, so a replay from stored audio can be seen to make no second
    // request.
    Async<std::optional<QByteArray>> voice(QString, QString) override
    {
        ++voiceCalls;
        return answer(clock, delay, audio);
    }
    // Sleeps the delay on the scheduler, then yields the audio; nullopt audio stands for an answer
    // with nothing to play.
    static Async<std::optional<QByteArray>> answer(Scheduler& clock, std::optional<Duration> delay,
                                                   std::optional<QByteArray> audio)
    {
        co_await clock.sleep(delay.value_or(std::chrono::hours(24 * 365)));
        co_return audio;
    }
};

class TalkVoices : public Talk {
public:
    std::unique_ptr<SlowVoice> client;
    // Every clip the player started: its id and whether the learner started it.
    QList<std::pair<QString, bool>> played;
    // Records every clip start on the player's own signals.
    void listen()
    {
        QObject::connect(&app().player(), &Player::playingIDChanged, &app().player(), [this] {
            if (app().player().playingID())
                played.append({*app().player().playingID(), app().player().startedByLearner()});
        });
        // The player names the clip before it says who started it.
        QObject::connect(&app().player(), &Player::startedByLearnerChanged, &app().player(), [this] {
            if (!played.isEmpty() && app().player().playingID())
                played.last().second = app().player().startedByLearner();
        });
    }
    // Builds a fresh SlowVoice around the fixture's client for each case. Listeners are connected
    // on first use, when nothing has been recorded yet.
    std::unique_ptr<TalkSession> voicing(std::optional<Duration> delay, std::optional<QByteArray> audio)
    {
        client = std::make_unique<SlowVoice>(TalkServices::client(app()), scheduler);
        client->delay = delay;
        client->audio = audio;
        if (played.isEmpty()) listen();
        played.clear();
        // A scene with no phrases skips preparation, so the opening is voiced at once.
        auto s = std::make_unique<TalkSession>(app(), scene({}), *client, TalkLevel::beginner);
        turn();
        return s;
    }
    // Runs virtual time to `at` after now in steps, letting tasks run.
    void runFor(Duration length)
    {
        const Instant end = scheduler.now() + length;
        while (scheduler.now() < end) {
            scheduler.advance(std::min<Duration>(std::chrono::milliseconds(50), end - scheduler.now()));
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(TalkVoices, TheRelaysVoiceRacesFourSeconds)
{
    // The length is given explicitly so the embedded zero bytes are kept in the data.
    const QByteArray mp3("ID3\0\0", 5);
    const struct {
        const char* name;
        std::optional<Duration> delay;
        std::optional<QByteArray> audio;
        Duration voicedBy;
        TalkSession::VoiceSource source;
    } cases[] = {
        {"audio at 3.9 s", std::chrono::milliseconds(3900), mp3, std::chrono::milliseconds(3950),
         TalkSession::VoiceSource::server},
        {"audio at 5 s", std::chrono::seconds(5), mp3, std::chrono::milliseconds(4050),
         TalkSession::VoiceSource::system},
        {"nothing after 1 s", std::chrono::seconds(1), std::nullopt, std::chrono::milliseconds(1050),
         TalkSession::VoiceSource::system},
        {"never", std::nullopt, std::nullopt, std::chrono::milliseconds(4050), TalkSession::VoiceSource::system},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = voicing(c.delay, c.audio);
        // Nothing is voiced 100 ms before the expected moment, and exactly one line is voiced
        // after it.
        runFor(c.voicedBy - std::chrono::milliseconds(100));
        EXPECT_TRUE(s->voiced().isEmpty());
        runFor(std::chrono::milliseconds(100));
        ASSERT_EQ(s->voiced().size(), 1);
        EXPECT_EQ(s->voiced()[0].source, c.source);
        ASSERT_FALSE(played.isEmpty());
        // The clip id is made of the scene id and the entry id, and the clip is not started by the
        // learner.
        EXPECT_EQ(played.front(), std::pair(QStringLiteral("talk.cafe.0"), false));
        const QString file = s->voiceFolder() + QStringLiteral("/0.mp3");
        // Only server audio is written to disk, and neither the file nor its folder has any group
        // or other permission bits.
        EXPECT_EQ(QFileInfo::exists(file), c.source == TalkSession::VoiceSource::server);
        if (c.source == TalkSession::VoiceSource::server) {
            EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, QFileDevice::Permissions{});
            EXPECT_EQ(QFileInfo(s->voiceFolder()).permissions() & 0x0077, QFileDevice::Permissions{});
        }
        s->leave();
        // Leaving deletes the voice folder.
        EXPECT_FALSE(QFileInfo::exists(s->voiceFolder()));
    }
}

TEST_F(TalkVoices, LateAudioIsKeptForTheReplay)
{
    // Audio arriving after the race is stored by the line's Japanese text. The replay then plays
    // it from the server without a second voice call, this time started by the learner.
    auto s = voicing(std::chrono::seconds(5), QByteArray("ID3"));
    runFor(std::chrono::seconds(6));
    ASSERT_EQ(s->voiced().size(), 1);
    EXPECT_EQ(s->voiced()[0].source, TalkSession::VoiceSource::system);
    EXPECT_TRUE(s->voiceData().contains(scene().opening.japanese));
    s->replay(0);
    runFor(std::chrono::milliseconds(100));
    ASSERT_EQ(s->voiced().size(), 2);
    EXPECT_EQ(s->voiced()[1].source, TalkSession::VoiceSource::server);
    EXPECT_EQ(client->voiceCalls, 1);
    EXPECT_EQ(played.back(), std::pair(QStringLiteral("talk.cafe.0"), true));
    // Hearing the last partner line slowly voices it slowly, and marks entry 0 both as heard
    // slowly and as translated.
    s->startHearLastPartnerLineSlowly();
    runFor(std::chrono::seconds(10));
    ASSERT_EQ(s->voiced().size(), 3);
    EXPECT_TRUE(s->voiced()[2].slow);
    EXPECT_EQ(s->heardSlowly(), 0);
    EXPECT_TRUE(s->translated().contains(0));
    s->leave();
}

TEST_F(TalkVoices, EndingDuringTheRaceVoicesNothing)
{
    auto s = voicing(std::chrono::seconds(3), QByteArray("ID3"));
    runFor(std::chrono::seconds(1));
    // Ending the conversation while the race is still running leaves nothing voiced and nothing
    // playing.
    s->finish(true);
    runFor(std::chrono::seconds(6));
    EXPECT_TRUE(s->voiced().isEmpty());
    EXPECT_FALSE(app().player().playingID());
    s->leave();
}

TEST_F(TalkVoices, AVoiceThatCantBeWrittenIsSpokenAndLeavesNoFile)
{
    auto s = voicing(std::chrono::seconds(1), QByteArray("ID3"));
    // Something else holds the folder's name: the folder can't be made.
    QFile blocker(s->voiceFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    runFor(std::chrono::seconds(2));
    ASSERT_EQ(s->voiced().size(), 1);
    EXPECT_EQ(s->voiced()[0].source, TalkSession::VoiceSource::system);
    EXPECT_FALSE(QFileInfo::exists(s->voiceFolder() + QStringLiteral("/0.mp3")));
    QFile::remove(s->voiceFolder());
    // A link in the folder's place is refused, not followed.
    QTemporaryDir elsewhere;
    // A symbolic link at the folder's path makes saveVoice fail without writing into the link's
    // target.
    ASSERT_TRUE(QFile::link(elsewhere.path(), s->voiceFolder()));
    EXPECT_FALSE(s->saveVoice(QByteArray("ID3"), s->entries()[0]));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    // Leaving removes the link itself while the directory it pointed to stays.
    s->leave();
    EXPECT_FALSE(QFileInfo(s->voiceFolder()).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.path()));
}

}
