/*
 * Tests SpeakingSession, the press-and-release speaking cycle, through the Speaking fixture. Each
 * test makes a session and drives press, release and cancel as tasks on a virtual-time scheduler.
 * It then checks the phase kind, the recorder, the app's sheets and flags, and the outcomes
 * published through onOutcome. Parameterised suites walk the guards a press passes and the
 * outcomes a full cycle can publish; the other tests cover rests, cancelling in each phase, the
 * recorder's own stop, transcribe-only mode, the audio hold for buttons, outcome messages and
 * input-device changes. The Plugging fixture rebuilds the app with a capture and a microphone
 * permission driven by a fake device list, so plugging and unplugging can be played out.
 */
#include "Player.h"
#include "Recorder.h"
#include "RestingEnd.h"
#include "SpeakingFixture.h"

#include "AppServices.h"
#include "AudioBuffer.h"
#include "CaptureDevice.h"
#include "InputDeviceWatch.h"
#include "InputDevices.h"
#include "SystemMicrophone.h"

#include <QFileInfo>

namespace {

using Kind = SpeakingSession::PhaseKind;

// Collects every outcome a session publishes, in order; attach replaces any earlier onOutcome
// handler and captures this, so the collector must outlive the session's use of it.
struct Outcomes {
    QList<SpeechOutcome> seen;
    void attach(SpeakingSession& s)
    {
        s.onOutcome = [this](const SpeechOutcome& o) { seen.append(o); };
    }
};

// What a press leaves behind, for each guard.
struct PressCase {
    const char* name;
    // Runs on the launch options before start(), so it shapes how the app is built, such as the
    // microphone status.
    std::function<void(LaunchOptions&)> configure;
    // Runs after the session exists and the outcome collector is attached, just before the one
    // press.
    std::function<void(Speaking&, SpeakingSession&)> arrange;
    // The phase kind the press must leave.
    Kind phase;
    bool recording;
    bool consentSheet = false;
    bool micSheet = false;
    bool noMicrophone = false;
    // How many outcomes the press publishes; every one must equal unavailable(false).
    qint64 outcomes = 0;
};

class PressGuards : public Speaking, public ::testing::WithParamInterface<PressCase> {};

// Checks all six observables after a single press, so a case also proves that the guards after the
// refusing one left no trace: no sheet, no recording, no flag.
TEST_P(PressGuards, StopAtTheFirstGuardThatRefuses)
{
    const PressCase& c = GetParam();
    if (c.configure) c.configure(options);
    start();
    auto s = session();
    Outcomes outcomes;
    outcomes.attach(*s);
    if (c.arrange) c.arrange(*this, *s);
    ASSERT_TRUE(run(s->press()));
    EXPECT_EQ(kind(*s), c.phase);
    EXPECT_EQ(app().recorder().isRecording(), c.recording);
    EXPECT_EQ(app().showConsentSheet(), c.consentSheet);
    EXPECT_EQ(app().showMicSheet(), c.micSheet);
    EXPECT_EQ(app().noMicrophone(), c.noMicrophone);
    EXPECT_EQ(outcomes.seen.size(), c.outcomes);
    // In this suite only the no-input and already-recording cases expect an outcome, and both
    // publish unavailable(false).
    for (const SpeechOutcome& o : outcomes.seen)
        EXPECT_EQ(o, SpeechOutcome::unavailable(false));
}

// A clip playing under the player: a take file played silently on virtual time.
void playClip(Speaking& t, bool byLearner)
{
    // Three seconds of silence at 16 kHz: 16000 * 3 = 48000 zero samples.
    const QString file = t.dir.path() + QStringLiteral("/clip.wav");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(WAV::encode(std::vector<qint16>(16000 * 3, 0), 16000));
    out.close();
    // byLearner records who started the clip, which is what the press guard tells apart: course
    // audio blocks a press, a learner's own clip doesn't.
    startTask(t.scheduler,
              t.app().player().playFile(QUrl::fromLocalFile(file), QStringLiteral("line"), byLearner, 1.0f));
    // Lets virtual time run until the player reports a playing ID; the assert below fails the case
    // if it never does.
    t.settle([&] { return t.app().player().playingID().has_value(); });
    ASSERT_TRUE(t.app().player().playingID());
}

// After the name, fields are positional: configure, arrange, phase, recording, then consentSheet,
// micSheet, noMicrophone and outcomes, which default to false, false, false and 0; "no audio
// input" sets noMicrophone true and expects 1 outcome.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressGuards,
    ::testing::Values(
        PressCase{"allowed", {}, {}, Kind::listening, true},
        PressCase{"course audio the learner did not start",
                  {},
                  [](Speaking& t, SpeakingSession&) { playClip(t, false); },
                  Kind::idle,
                  false},
        PressCase{"a clip the learner started",
                  {},
                  [](Speaking& t, SpeakingSession&) { playClip(t, true); },
                  Kind::listening,
                  true},
        PressCase{"the owner blocks",
                  {},
                  [](Speaking&, SpeakingSession& s) { s.extraBlock = [] { return true; }; },
                  Kind::idle,
                  false},
        PressCase{"consent unasked",
                  {},
                  [](Speaking& t, SpeakingSession&) { t.app().setConsent(DataConsent{}); },
                  Kind::idle,
                  false,
                  true},
        PressCase{"consent declined",
                  {},
                  [](Speaking& t, SpeakingSession&) {
                      // A declined first answer refuses the press, and unlike an unasked consent
                      // it raises no consent sheet.
                      t.app().setConsent(DataConsent{DataConsent::Answer::declined, DataConsent::Answer::agreed});
                  },
                  Kind::idle,
                  false},
        PressCase{"microphone undetermined asks and stops",
                  [](LaunchOptions& o) { o.mic = QStringLiteral("undetermined"); },
                  {},
                  Kind::idle,
                  false},
        PressCase{"microphone undetermined without an input device",
                  [](LaunchOptions& o) { o.mic = QStringLiteral("undetermined"); },
                  [](Speaking& t, SpeakingSession&) { t.microphone().hasInputDevice = false; }, Kind::idle, false,
                  false, false, true},
        PressCase{"microphone denied",
                  [](LaunchOptions& o) { o.mic = QStringLiteral("denied"); },
                  {},
                  Kind::idle,
                  false,
                  false,
                  true},
        PressCase{"microphone denied, sheet dismissed for good",
                  [](LaunchOptions& o) { o.mic = QStringLiteral("denied"); },
                  [](Speaking& t, SpeakingSession&) { t.app().markMicSheetSeen(); }, Kind::idle, false},
        PressCase{"no audio input",
                  [](LaunchOptions& o) { o.mic = QStringLiteral("none"); },
                  {},
                  Kind::idle,
                  false,
                  false,
                  false,
                  true,
                  1},
        PressCase{"the recorder already records",
                  {},
                  [](Speaking& t, SpeakingSession&) { ASSERT_TRUE(t.app().recorder().start()); },
                  Kind::result,
                  true,
                  false,
                  false,
                  false,
                  1}),
    [](const auto& info) {
        // Test parameter names may hold only letters, digits and underscores, so every other byte
        // becomes '_': "the owner blocks" gives "the_owner_blocks". The cast keeps std::isalnum
        // away from negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A second press while listening keeps the same recording; a press during checking starts no
// recording and leaves the pending check to reach its result.
TEST_F(Speaking, PressesWhileListeningOrCheckingAreIgnored)
{
    auto s = session();
    ASSERT_TRUE(run(s->press()));
    ASSERT_EQ(kind(*s), Kind::listening);
    ASSERT_TRUE(run(s->press()));
    EXPECT_EQ(kind(*s), Kind::listening);

    // Starting the release as a task and running one turn catches the session part way through, in
    // checking.
    auto releasing = startTask(scheduler, s->release());
    turn();
    ASSERT_EQ(kind(*s), Kind::checking);
    ASSERT_TRUE(run(s->press()));
    EXPECT_EQ(kind(*s), Kind::checking);
    EXPECT_FALSE(app().recorder().isRecording());
    ASSERT_TRUE(settle([&] { return releasing.isFinished(); }));
    EXPECT_EQ(kind(*s), Kind::result);
}

// The first press only asks for permission, which the fixture grants, and stays idle; recording
// needs a second press.
TEST_F(Speaking, AnUndeterminedMicrophoneIsAskedThenTheNextPressRecords)
{
    options.mic = QStringLiteral("undetermined");
    auto s = session();
    ASSERT_TRUE(run(s->press()));
    EXPECT_EQ(app().micStatus(), MicStatus::granted);
    EXPECT_EQ(kind(*s), Kind::idle);
    ASSERT_TRUE(run(s->press()));
    EXPECT_EQ(kind(*s), Kind::listening);
}

// Once markMicSheetSeen is called, later presses with a denied microphone no longer raise the
// sheet.
TEST_F(Speaking, ADeniedMicrophoneRaisesItsSheetUntilDismissedForGood)
{
    options.mic = QStringLiteral("denied");
    auto s = session();
    ASSERT_TRUE(run(s->press()));
    EXPECT_TRUE(app().showMicSheet());
    app().markMicSheetSeen();
    ASSERT_TRUE(run(s->press()));
    EXPECT_FALSE(app().showMicSheet());
}

// One full cycle, press to published outcome.
struct CycleCase {
    const char* name;
    // Runs after start() and before the session is made.
    std::function<void(Speaking&)> arrange;
    // Worked out against the app, so the expected value comes from the same code the session uses.
    std::function<SpeechOutcome(Speaking&)> expected;
};

class Outcome : public Speaking, public ::testing::WithParamInterface<CycleCase> {};

// The handler checks that the phase already shows the outcome when it is published, so the phase
// change comes first.
TEST_P(Outcome, IsPublishedOnceAfterThePhaseShowsIt)
{
    const CycleCase& c = GetParam();
    start();
    c.arrange(*this);
    auto s = session();
    QList<SpeechOutcome> seen;
    s->onOutcome = [&, raw = s.get()](const SpeechOutcome& o) {
        EXPECT_EQ(raw->phase(), SpeakingSession::Phase::result(o));
        seen.append(o);
    };
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.front(), c.expected(*this));
    // A completed check keeps its take, and the take's file stays on disk.
    ASSERT_TRUE(s->take());
    EXPECT_TRUE(exists(s->take()->fileURL));
}

// Judges the given heard text against the single line ありがとう with the session's own judge, so the
// expected details need no hand-writing; the kind is checked too so a wrong judge can't pass on
// both sides.
SpeechOutcome verdictOf(SpeechOutcome::Kind kind, Speaking& t, const char* heard)
{
    const SpeechOutcome judged = SpeakingSession::judge(
        t.app(), Heard::text(HeardTake::fromText(QString::fromUtf8(heard))), {QStringLiteral("ありがとう")}, false);
    EXPECT_EQ(judged.kind, kind);
    return judged;
}

// A take with no speech in it: the injected file is silence.
void silentTake(LaunchOptions& options, const QString& folder)
{
    // One second of silence: 16000 zero samples at 16 kHz. It goes in through options.injectTake,
    // so it must be set before start().
    const QString file = folder + QStringLiteral("/silence.wav");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(WAV::encode(std::vector<qint16>(16000, 0), 16000));
    out.close();
    options.injectTake = QUrl::fromLocalFile(file);
}

// "understood" arranges nothing, so it relies on the fixture's default answer being judged
// understood against ありがとう.
INSTANTIATE_TEST_SUITE_P(
    Cases, Outcome,
    ::testing::Values(
        CycleCase{"understood", [](Speaking&) {},
                  [](Speaking& t) { return verdictOf(SpeechOutcome::Kind::understood, t, "ありがとう"); }},
        CycleCase{"close", [](Speaking& t) { t.hear("ありがと"); },
                  [](Speaking& t) { return verdictOf(SpeechOutcome::Kind::close, t, "ありがと"); }},
        CycleCase{"not quite", [](Speaking& t) { t.hear("さようなら"); },
                  [](Speaking& t) { return verdictOf(SpeechOutcome::Kind::notQuite, t, "さようなら"); }},
        CycleCase{"offline", [](Speaking& t) { t.hear(Heard::offline()); },
                  [](Speaking&) { return SpeechOutcome::offline(); }},
        CycleCase{"the relay can't check", [](Speaking& t) { t.hear(Heard::unavailable()); },
                  [](Speaking&) { return SpeechOutcome::unavailable(true); }},
        CycleCase{"the recogniser hears nothing", [](Speaking& t) { t.hear(Heard::noSpeech()); },
                  [](Speaking&) { return SpeechOutcome::noSpeech(); }},
        CycleCase{
            "consent withdrawn before the check",
            [](Speaking& t) {
                // Consent is agreed for the press; the handler below turns it to declined when
                // recording stops, between recording and the check, and the expected
                // unavailable(false) shows the check reads consent again.
                t.app().setConsent(DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed});
                // The model is the connection's context object, so the connection goes away with
                // the model.
                QObject::connect(&t.app().recorder(), &Recorder::isRecordingChanged, t.model.get(), [&t] {
                    if (!t.app().recorder().isRecording())
                        t.app().setConsent(DataConsent{DataConsent::Answer::declined, DataConsent::Answer::agreed});
                });
            },
            [](Speaking&) { return SpeechOutcome::unavailable(false); }}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The recogniser is set to answer offline, so a noSpeech result shows the silent take was never
// sent.
TEST_F(Speaking, ASilentTakeIsNoSpeechWithoutAskingTheRecogniser)
{
    silentTake(options, dir.path());
    start();
    hear(Heard::offline());  // what any request would give
    auto s = session();
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    EXPECT_EQ(s->phase(), SpeakingSession::Phase::result(SpeechOutcome::noSpeech()));
}

// A rest of 3600 s from the clock is kept both in the app and in the defaults under
// nalo.restingUntil.
TEST_F(Speaking, ARestIsStoredAndLaterTakesRestWithoutARequestUntilItEnds)
{
    hear(Heard::resting(3600));
    auto s = session();
    const Date until = clock.addingSeconds(3600);
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    EXPECT_EQ(s->phase(), SpeakingSession::Phase::result(SpeechOutcome::resting(until)));
    EXPECT_EQ(app().restingUntil(), until);
    EXPECT_EQ(defaults.date(QStringLiteral("nalo.restingUntil")), until);

    hear(Heard::offline());
    // 3599 s on, one second before the end: the take rests again without a request, since a
    // request would have given offline.
    clock = clock.addingSeconds(3599);
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    EXPECT_EQ(s->phase(), SpeakingSession::Phase::result(SpeechOutcome::resting(until)));

    // At exactly the stored end the rest is over, so the request is made and gives offline.
    clock = clock.addingSeconds(1);
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    EXPECT_EQ(s->phase(), SpeakingSession::Phase::result(SpeechOutcome::offline()));
}

TEST_F(Speaking, CancelAbandonsEachPhase)
{
    auto s = session();
    Outcomes outcomes;
    outcomes.attach(*s);

    // Listening: the recorder stops without a take.
    ASSERT_TRUE(run(s->press()));
    // Cancelling while listening stops the recorder and leaves no take.
    s->cancel();
    EXPECT_EQ(kind(*s), Kind::idle);
    EXPECT_FALSE(app().recorder().isRecording());
    EXPECT_FALSE(s->take());

    // Checking: the take goes at once and the late outcome is dropped.
    ASSERT_TRUE(run(s->press()));
    auto releasing = startTask(scheduler, s->release());
    // The take appears once the recorder hands it over, while the relay has not answered yet.
    ASSERT_TRUE(settle([&] { return s->take().has_value(); }));
    const QString checked = s->take()->fileURL;
    EXPECT_TRUE(exists(checked));
    // Cancel during checking deletes the take's file at once, not when the check ends.
    s->cancel();
    EXPECT_FALSE(exists(checked));
    EXPECT_FALSE(s->take());
    // The release task still runs to its end, but its outcome is dropped and the session stays
    // idle.
    ASSERT_TRUE(settle([&] { return releasing.isFinished(); }));
    EXPECT_EQ(kind(*s), Kind::idle);
    EXPECT_TRUE(outcomes.seen.isEmpty());

    // Result: the judged take and its file stay.
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    ASSERT_EQ(kind(*s), Kind::result);
    const QString judged = s->take()->fileURL;
    s->cancel();
    EXPECT_EQ(kind(*s), Kind::idle);
    ASSERT_TRUE(s->take());
    EXPECT_TRUE(exists(judged));
    // Every press that recorded counts as an attempt, cancelled ones included: three presses give
    // 3.
    EXPECT_EQ(s->attempt(), 3);
}

TEST_F(Speaking, ANewCycleWhileTheOldCheckWaitsDeletesOnlyTheOldTake)
{
    auto s = session();
    Outcomes outcomes;
    outcomes.attach(*s);
    ASSERT_TRUE(run(s->press()));
    // The old check is left waiting on the relay while a new cycle starts.
    auto old = startTask(scheduler, s->release());
    ASSERT_TRUE(settle([&] { return s->take().has_value(); }));  // the relay is still answering
    const QString oldFile = s->take()->fileURL;
    s->cancel();
    ASSERT_TRUE(run(s->press()));
    auto fresh = startTask(scheduler, s->release());
    ASSERT_TRUE(settle([&] { return old.isFinished() && fresh.isFinished(); }));
    // Only the old take's file is gone: the old check's late end must not touch the fresh take,
    // and only the fresh cycle publishes.
    EXPECT_FALSE(exists(oldFile));
    ASSERT_TRUE(s->take());
    EXPECT_NE(s->take()->fileURL, oldFile);
    EXPECT_TRUE(exists(s->take()->fileURL));
    EXPECT_EQ(outcomes.seen.size(), 1);
}

TEST_F(Speaking, AReleaseWithoutATakeEndsIdle)
{
    auto s = session();
    Outcomes outcomes;
    outcomes.attach(*s);
    ASSERT_TRUE(run(s->press()));
    // Cancelling the recorder directly leaves the release with no take to check.
    app().recorder().cancel();  // the recorder has nothing to give back
    ASSERT_TRUE(run(s->release()));
    EXPECT_EQ(kind(*s), Kind::idle);
    EXPECT_TRUE(outcomes.seen.isEmpty());
}

TEST_F(Speaking, AnInterruptedRecordingEndsIdleWithoutAnOutcome)
{
    auto s = session();
    Outcomes outcomes;
    outcomes.attach(*s);
    ASSERT_TRUE(run(s->press()));
    // An interruption returns the session to idle at once, before any release; the release after
    // it publishes nothing.
    app().recorder().interrupt();
    EXPECT_EQ(kind(*s), Kind::idle);
    ASSERT_TRUE(run(s->release()));
    EXPECT_TRUE(outcomes.seen.isEmpty());
}

TEST_F(Speaking, AutoStopChecksInTheRecordersOwnTurn)
{
    auto s = session();
    Outcomes outcomes;
    outcomes.attach(*s);
    ASSERT_TRUE(run(s->press()));
    // Up to 16 s of virtual time for the recorder to stop itself at its limit.
    ASSERT_TRUE(settle([&] { return !app().recorder().isRecording(); }, 16s));
    // The callback has already noted the attempt and shown the take as being checked.
    EXPECT_EQ(kind(*s), Kind::checking);
    ASSERT_TRUE(s->take());
    const QString file = s->take()->fileURL;
    // A cancel right after it is not missed.
    s->cancel();
    // Waits until no scheduled work is left, so a check that slipped past the cancel would have
    // had time to publish or keep its file.
    ASSERT_TRUE(settle([&] { return scheduler.pendingCount() == 0; }, 5s));
    EXPECT_TRUE(outcomes.seen.isEmpty());
    EXPECT_FALSE(exists(file));

    // Without a cancel the check publishes by itself; a release after it does nothing.
    ASSERT_TRUE(run(s->press()));
    // 20 s allows for the recording limit plus the check.
    ASSERT_TRUE(settle([&] { return kind(*s) == Kind::result; }, 20s));
    // A release after the session reached its result is ignored; the count stays at 1.
    ASSERT_TRUE(run(s->release()));
    EXPECT_EQ(outcomes.seen.size(), 1);
}

TEST_F(Speaking, AReleaseDuringTheRecordersOwnStopWaitsForThatTake)
{
    auto s = session();
    Outcomes outcomes;
    outcomes.attach(*s);
    ASSERT_TRUE(run(s->press()));
    // Real buffers make the recorder wait for its last one when it stops.
    AudioBuffer buffer{16000, {std::vector<float>(1600, 0.2f)}};
    app().recorder().tapForTesting(buffer);
    // Up to the limit: the recorder is now in its own stop, waiting for a buffer.
    ASSERT_TRUE(settle([&] { return scheduler.now() >= Instant(15050ms); }, 16s));
    ASSERT_TRUE(app().recorder().isRecording());
    ASSERT_EQ(kind(*s), Kind::listening);
    auto releasing = startTask(scheduler, s->release());
    ASSERT_TRUE(settle([&] { return releasing.isFinished(); }));
    EXPECT_EQ(kind(*s), Kind::result);
    EXPECT_EQ(outcomes.seen.size(), 1);
}

TEST_F(Speaking, PressAndReleaseStartedInOneTurnReachTheSessionInOrder)
{
    auto s = session();
    Outcomes outcomes;
    outcomes.attach(*s);
    // Press and release are queued in the same turn; the session must take them in that order, or
    // the release would come before anything was recorded.
    s->startPress();
    s->startRelease();
    ASSERT_TRUE(settle([&] { return kind(*s) == Kind::result; }));
    EXPECT_EQ(outcomes.seen.size(), 1);
}

TEST_F(Speaking, TranscribeOnlyHandsOnEachTranscriptOnceAndDeletesTheTake)
{
    auto s = session();
    QList<Transcript> done;
    QStringList asked;
    bool idleWhenDone = false;
    bool fileGoneWhenDone = false;
    QString file;
    // The file is noted on every take change, because by the time the transcript arrives the take
    // is already cleared.
    QObject::connect(s.get(), &SpeakingSession::takeChanged, [&] {
        if (s->take()) file = s->take()->fileURL;
    });
    // The first function counts requests and gives the lines to compare against; the second gets
    // the transcript and notes whether the session is already idle with no take and no file.
    s->transcribing = SpeakingSession::Transcribing{[&] {
                                                        asked.append(QStringLiteral("asked"));
                                                        return QStringList{QStringLiteral("どうぞ")};
                                                    },
                                                    [&](const Transcript& t) {
                                                        done.append(t);
                                                        idleWhenDone = kind(*s) == Kind::idle && !s->take();
                                                        fileGoneWhenDone = !exists(file);
                                                    }};
    // Transcribe-only mode must never publish an outcome.
    s->onOutcome = [](const SpeechOutcome&) { ADD_FAILURE() << "no outcome in transcribe-only mode"; };
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(done.front(), Transcript::text(HeardTake::fromText(QStringLiteral("どうぞ"))));
    EXPECT_TRUE(idleWhenDone);
    EXPECT_TRUE(fileGoneWhenDone);
}

// Two buttons share one audio hold: the count of holds rises by one, not two.
TEST_F(Speaking, TheAudioHoldLastsWhileAnyButtonShows)
{
    auto s = session();
    const qint64 before = audio.holds();
    auto first = startTask(scheduler, s->holdForButton());
    auto second = startTask(scheduler, s->holdForButton());
    turn();
    EXPECT_EQ(s->buttons(), 2);
    EXPECT_TRUE(s->holdsAudio());
    EXPECT_EQ(audio.holds(), before + 1);

    // Cancel ends the speaking cycle but not the hold while any button still counts.
    s->cancel();  // a cancel leaves the hold alone while a button counts
    EXPECT_TRUE(s->holdsAudio());

    // Cancelling a hold task gives its button back at once, not a turn later.
    first.cancel();
    EXPECT_EQ(s->buttons(), 1);  // given back at once, not a turn later
    EXPECT_TRUE(s->holdsAudio());
    second.cancel();
    EXPECT_EQ(s->buttons(), 0);
    EXPECT_FALSE(s->holdsAudio());
    EXPECT_EQ(audio.holds(), before);
    // After a turn both tasks finish, and the hold count is unchanged, so the hold was ended only
    // once.
    turn();
    EXPECT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_EQ(audio.holds(), before);  // `end` once
}

// close keeps its heard details; notQuite maps to notUnderstood; the four non-verdict outcomes
// have no heard result but a message; understood has no message; the unavailable flag makes two
// different values.
TEST(SpeechOutcomeValues, HeardResultAndMessages)
{
    const HeardDetails close(HeardResult::close({1, 3}));
    EXPECT_EQ(SpeechOutcome::close(QStringLiteral("a"), QStringLiteral("b"), close).heardResult(),
              HeardResult::close({1, 3}));
    EXPECT_EQ(SpeechOutcome::notQuite({}, {}, {}).heardResult(), HeardResult::notUnderstood());
    for (const auto& o : {SpeechOutcome::resting({}), SpeechOutcome::noSpeech(), SpeechOutcome::offline(),
                          SpeechOutcome::unavailable()}) {
        EXPECT_FALSE(o.heardResult());
        EXPECT_TRUE(o.message({}, Calendar{}));
    }
    EXPECT_FALSE(SpeechOutcome::understood({}, {}, {}).message({}, Calendar{}));
    EXPECT_NE(SpeechOutcome::unavailable(true), SpeechOutcome::unavailable(false));
}

// From 13:00 UTC: 3600 + 241 s ends at 14:04:01 and 3600 + 300 s at 14:05, and both read 14:05, so
// the end is shown to the next whole minute. 11 h ends at 00:00, still today; 15 h ends at 04:00,
// which with 24 h reads tomorrow.
TEST(SpeechOutcomeValues, TheRestingSentenceNamesTheTimeOnlyForARestEndingToday)
{
    const Calendar utc{QTimeZone::utc()};
    const Date now = *utc.date(QDate(2026, 3, 2), 13, 0);
    const QString tomorrow =
        QStringLiteral("Speaking checks are resting until tomorrow. Say it in your head, then reveal.");
    const auto said = [&](double seconds) {
        return *SpeechOutcome::resting(now.addingSeconds(seconds)).message(now, utc);
    };
    const QString at = RestingEnd::clock(QTime(14, 5));
    EXPECT_EQ(said(3600 + 4 * 60 + 1),
              QStringLiteral("Speaking checks are resting until %1. Say it in your head, then reveal.").arg(at));
    EXPECT_EQ(said(3600 + 5 * 60),
              QStringLiteral("Speaking checks are resting until %1. Say it in your head, then reveal.").arg(at));
    // The learner's day runs to 4:00: a rest ending at midnight ends today.
    EXPECT_EQ(said(11 * 3600), QStringLiteral("Speaking checks are resting until %1. Say it in your head, then reveal.")
                                   .arg(RestingEnd::clock(QTime(0, 0))));
    EXPECT_EQ(said(15 * 3600), tomorrow);
    EXPECT_EQ(said(24 * 3600), tomorrow);
}

}

namespace {

TEST_F(Speaking, AChangeOfAudioInputsInterruptsATake)
{
    // Two inputs, with "usb" the default.
    auto devices = std::make_unique<FakeInputDevices>(QStringList{QStringLiteral("built-in"), QStringLiteral("usb")},
                                                      QStringLiteral("usb"));
    FakeInputDevices* list = devices.get();
    InputDeviceWatch::watch(app(), std::move(devices));
    auto s = session();
    QList<SpeechOutcome> seen;
    s->onOutcome = [&](const SpeechOutcome& o) { seen.append(o); };

    // Announced again unchanged: the take goes on.
    ASSERT_TRUE(run(s->press()));
    // The same list and default announced again must not disturb a take in progress.
    list->set({QStringLiteral("built-in"), QStringLiteral("usb")}, QStringLiteral("usb"));
    EXPECT_EQ(s->phase().kind, SpeakingSession::PhaseKind::listening);

    // The default input goes away: the take is dropped, no outcome.
    list->set({QStringLiteral("built-in")}, QStringLiteral("built-in"));
    EXPECT_EQ(s->phase().kind, SpeakingSession::PhaseKind::idle);
    EXPECT_FALSE(app().recorder().isRecording());
    ASSERT_TRUE(run(s->release()));
    EXPECT_TRUE(seen.isEmpty());

    // Between takes a change only updates the list.
    list->set({QStringLiteral("built-in"), QStringLiteral("usb")}, QStringLiteral("built-in"));
    ASSERT_TRUE(run(s->press()));
    EXPECT_EQ(s->phase().kind, SpeakingSession::PhaseKind::listening);
}

// The computer's microphone as the program has it: recording allowed while an input
// device is listed, and a capture that finds no input while none is the default.
class Plugging : public Speaking {
protected:
    // Reports a 16 kHz mono input only while the fake list has a default, and starts without
    // delivering anything; it refers to the list it is given rather than owning it.
    class ListedCapture final : public CaptureDevice {
    public:
        explicit ListedCapture(const InputDevices& devices) : m_devices(devices) {}
        std::optional<Format> inputFormat() override
        {
            if (m_devices.defaultID().isEmpty()) return std::nullopt;
            return Format{16000, 1};
        }
        std::expected<void, Error> start(Deliver, std::function<void()>) override { return {}; }
        void stop() override {}

    private:
        const InputDevices& m_devices;
    };

    // Rebuilds the whole app model. Clearing options.mic lets the microphone status come from
    // SystemMicrophone, and the default input is the first listed one, or empty when none are.
    void startWith(QStringList inputs)
    {
        options.mic.reset();
        auto devices = std::make_unique<FakeInputDevices>(inputs, inputs.value(0));
        list = devices.get();
        AppServices services =
            makeAppServices(options, defaults, TakeStore(dir.path() + QStringLiteral("/takes")),
                            AppModel::Platform{scheduler, audio, output,
                                               CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
        // A microphone recorder with a 15 s limit, capturing through ListedCapture.
        services.recorder = std::make_unique<Recorder>(services.takes, Recorder::Source::microphone(), 15, scheduler,
                                                       audio, std::make_unique<ListedCapture>(*list));
        // Recording is allowed exactly while the fake list holds at least one input.
        services.microphone = std::make_unique<SystemMicrophone>([list = list] { return !list->ids().isEmpty(); });
        model = std::make_unique<AppModel>(options, testCourse(), defaults,
                                           ProgressStore{dir.path() + QStringLiteral("/progress.json"), {}}, Calendar{},
                                           [this] { return clock; }, std::move(services));
        // Consent is agreed so the consent guard never stops these presses.
        model->setConsent(DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed});
        // The watch is attached only after the model it reports to exists.
        InputDeviceWatch::watch(*model, std::move(devices));
    }

    FakeInputDevices* list = nullptr;
};

// For each case: rebuild, maybe unplug, maybe press and be told there is no microphone, then plug
// in a headset. All the no-microphone flags must clear and the very next press must record.
TEST_F(Plugging, AMicrophonePluggedInIsHeardAtTheFirstPress)
{
    struct Case {
        const char* name;
        QStringList atStart;
        bool unplugged;       // the microphone goes while the program runs
        bool pressedWithout;  // a press finds there is none, and the learner is told
    };
    const Case cases[] = {
        {"none at the start", {}, false, false},
        {"none at the start, a press told of it", {}, false, true},
        {"unplugged, a press told of it", {QStringLiteral("usb")}, true, true},
        {"unplugged, unnoticed", {QStringLiteral("usb")}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.atStart);
        auto s = session();
        if (c.unplugged) list->set({}, QString());
        if (c.pressedWithout) {
            ASSERT_TRUE(run(s->press()));
            EXPECT_EQ(kind(*s), Kind::idle);
            ASSERT_TRUE(app().noMicrophone());
            ASSERT_TRUE(app().inHeadNote());
        }

        list->set({QStringLiteral("headset")}, QStringLiteral("headset"));
        EXPECT_FALSE(app().noMicrophone());
        EXPECT_FALSE(app().saysInHead());
        EXPECT_FALSE(app().inHeadNote());
        ASSERT_TRUE(run(s->press()));
        EXPECT_EQ(kind(*s), Kind::listening);
        EXPECT_TRUE(app().recorder().isRecording());
        // The session and then the model are released before the next case's startWith builds a
        // new model.
        s->cancel();
        s.reset();
        model.reset();
    }
}

}
