/*
 * Exercises Player, which plays a course recording by ID or, failing that, a synthesized fallback
 * voice. Clips go to a FakeAudioSink, and the tests move a TestScheduler's virtual clock by hand.
 * The fixture writes a 2 s recording and a non-audio file into a temporary course folder. It also
 * logs the most AudioSession holds ever seen, every progress value and every playing-ID change, so
 * tests can check what happened in between as well as the final state. Together the tests pin down
 * progress, hold and silent-wait timing across muting, lost devices, supersession, cancellation,
 * stop, destruction and cached durations.
 */
#include "Player.h"

#include "AudioTestSupport.h"
#include "DeviceAudioSink.h"
#include "Espeak.h"
#include "FakeAudioSink.h"
#include "Markup.h"
#include "ScriptedAudioOutput.h"
#include "SpokenKana.h"
#include "TestApplication.h"
#include "TestScheduler.h"
#include "VoiceText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;
using namespace AudioTestSupport;

namespace {

// For example, 1500 ms becomes 1.5.
double seconds(Duration length)
{
    return std::chrono::duration<double>(length).count();
}

class PlayerTest : public ::testing::Test, WithTestApplication {
protected:
    // "two.m4a" holds WAV bytes under an .m4a name: 32000 frames at 16000 Hz.
    PlayerTest()
    {
        // Recordings in the course folder: "two" lasts 2 s; "broken" exists but is no audio.
        EXPECT_TRUE(writeFile(dir.filePath("two.m4a"), WAV::encode(toPcm(sine(440, 16000, 32000)), 16000)));
        EXPECT_TRUE(writeFile(dir.filePath("broken.m4a"), QByteArray(2000, 'x')));
        // Holds are sampled each time the session's activity changes, so a test can show that no
        // hold was ever taken.
        QObject::connect(&session, &AudioSession::activeChanged,
                         [this] { mostHolds = std::max(mostHolds, session.holds()); });
        QObject::connect(&player, &Player::progressChanged, [this] { progressSeen.push_back(player.progress()); });
        QObject::connect(&player, &Player::playingIDChanged, [this] { idsSeen.push_back(player.playingIDText()); });
    }

    Task<> start(Async<> body) { return startTask(clock, std::move(body)); }
    // Mute is set before play starts. The last argument, true, is what makes startedByLearner
    // report true.
    Task<> play(const char* id, bool muted = false)
    {
        player.setMuted(muted);
        return start(player.play(QString::fromUtf8(id), QStringLiteral("あいうえお"), AudioSpeed::natural, true));
    }
    QUrl file(const char* name) const { return QUrl::fromLocalFile(dir.filePath(QString::fromUtf8(name))); }

    // Lets the decoder or synthesizer's result come back, until the sink holds `count` clips.
    bool delivered(size_t count)
    {
        clock.advance();
        // Returns false if the sink never reaches `count` clips, which is why callers wrap it in
        // ASSERT_TRUE.
        return clock.pumpUntil([&] { return sink->played().size() >= count; });
    }
    // Moves virtual time until the task is done; answers how long that took.
    Duration runToEnd(const Task<>& task, Duration limit = 30s)
    {
        // Elapsed time is measured on the virtual clock. If the 30 s limit is hit, the failure is
        // reported but the elapsed time is still returned.
        const Instant from = clock.now();
        EXPECT_TRUE(clock.advanceUntil([&] { return task.isFinished(); }, limit));
        return clock.now() - from;
    }
    // After a natural end the tests expect progress 1. After cancel or stop they expect 0.
    void expectIdle(double progress)
    {
        EXPECT_EQ(player.playingID(), std::nullopt);
        EXPECT_EQ(player.progress(), progress);
        EXPECT_FALSE(player.startedByLearner());
    }

    // Declared first so the folder already exists when `player` is built from dir.path(), since
    // members are initialized in declaration order. The session, sink and player likewise depend
    // on `clock` coming before them.
    QTemporaryDir dir;
    TestScheduler clock;
    AudioSession session{clock};
    std::shared_ptr<FakeAudioSink> sink = std::make_shared<FakeAudioSink>(clock);
    Player player{CourseAudio(QUrl::fromLocalFile(dir.path())), false, clock, session, sink};
    qint64 mostHolds = 0;
    std::vector<double> progressSeen;
    std::vector<QString> idsSeen;
};

}

TEST_F(PlayerTest, PlaysARecordingWithProgressAndAPlaybackHold)
{
    const Task<> task = play("two");
    ASSERT_TRUE(delivered(1));
    EXPECT_EQ(player.playingID(), "two");
    EXPECT_TRUE(player.startedByLearner());
    EXPECT_TRUE(player.madeSound());
    EXPECT_EQ(session.holds(), 1);
    EXPECT_EQ(session.category(), AudioSession::Category::playback);

    clock.advance(1s);
    EXPECT_NEAR(player.progress(), 0.5, 0.02);
    runToEnd(task);
    // Playing the 2 s file must take no more than 2.1 s of virtual time overall.
    EXPECT_LE(seconds(clock.now().time_since_epoch()), 2.1);
    expectIdle(1);
    EXPECT_EQ(session.holds(), 0);
    EXPECT_TRUE(std::is_sorted(progressSeen.begin(), progressSeen.end()));
    // The session is only checked as inactive after a further second, once the hold count has
    // already reached 0.
    clock.advance(1s);
    EXPECT_FALSE(session.isActive());  // the hold was given back
}

TEST_F(PlayerTest, RatesPlayTheRecordingFasterOrSlower)
{
    const Task<> task = start(player.playFile(file("two.m4a"), QStringLiteral("x"), false, 2.0f));
    ASSERT_TRUE(delivered(1));
    EXPECT_NEAR(sink->played()[0].clip.seconds(), 1.0, 0.05);
    clock.advance(500ms);
    // Progress is a fraction of the file, not of the shortened clip: 500 ms at rate 2 covers 1 s
    // of 2, i.e. 0.5.
    EXPECT_NEAR(player.progress(), 0.5, 0.03);  // half of the file
    runToEnd(task);
    expectIdle(1);
}

TEST_F(PlayerTest, MutedPlaybackKeepsTheTimingWithoutSoundOrHold)
{
    struct Case {
        float rate;
        double seconds;
    };
    // Muted lengths follow the decoder's: rate 4 waits 1 s and rate 0.25 waits 4 s, with the sink
    // never used.
    for (const Case c : {Case{1, 2}, Case{2, 1}, Case{4, 1}, Case{0.5f, 4}, Case{0.25f, 4}}) {
        SCOPED_TRACE(c.rate);
        player.setMuted(true);
        idsSeen.clear();
        const Task<> task = start(player.playFile(file("two.m4a"), QStringLiteral("two"), false, c.rate));
        clock.advance();
        EXPECT_EQ(player.playingID(), "two");
        EXPECT_NEAR(seconds(runToEnd(task)), c.seconds, 0.031);
        expectIdle(1);
        // The ID is set once and cleared once, with no extra changes in between.
        EXPECT_EQ(idsSeen, (std::vector<QString>{"two", ""}));
    }
    EXPECT_EQ(mostHolds, 0);
    EXPECT_FALSE(player.madeSound());
    EXPECT_TRUE(sink->played().empty());
}

TEST_F(PlayerTest, WithoutAnOutputDeviceTheRecordingIsWaitedOutSilently)
{
    sink->setHasDevice(false);
    const Task<> task = play("two");
    clock.advance();
    // Once the decoded file has been refused, the silent wait's first sleep is due.
    ASSERT_TRUE(clock.pumpUntil([&] { return clock.pendingCount() > 0; }));
    // Even with no device, the wait lasts the file's full 2 s.
    EXPECT_NEAR(seconds(runToEnd(task)), 2, 0.031);
    expectIdle(1);
    EXPECT_EQ(mostHolds, 0);
    EXPECT_FALSE(player.madeSound());
}

TEST_F(PlayerTest, WhenTheDeviceDropsALinePartwayTheRestIsWaitedOutSilently)
{
    ScriptedAudioDevice device;
    Player onDevice{CourseAudio(QUrl::fromLocalFile(dir.path())), false, clock, session,
                    std::make_shared<DeviceAudioSink>(clock, device.opener())};
    const QString text = QStringLiteral("あいうえお かきくけこ");
    const QString kana = SpokenKana::fromText(text);
    struct Case {
        const char* id;
        std::function<double()> length;
    };
    // The second row is a line with no recording. Its length is whatever the voice rendered, so it
    // is read through a lambda only after the output has opened.
    const Case cases[] = {
        {"two", [] { return 2.0; }},
        {"none", [&] { return *onDevice.voice().renderedSeconds(kana, AudioSpeed::natural); }},
    };
    for (const Case& row : cases) {
        // The device says it has failed, or just stops playing without a word.
        for (const bool says : {true, false}) {
            SCOPED_TRACE(row.id + std::string(says ? ", the device fails" : ", the device goes quiet"));
            const size_t opened = device.outputs.size();
            const Task<> task = start(onDevice.play(QString::fromUtf8(row.id), text, AudioSpeed::natural, false));
            clock.advance();
            ASSERT_TRUE(clock.pumpUntil([&] { return device.outputs.size() > opened; }));
            const double length = row.length();
            clock.advance(300ms);
            // At 300 ms the device reports only 0.25 s played, then either fails or falls silent.
            device.last()->played = 0.25;
            if (says) device.last()->fail();
            clock.advance(200ms);
            EXPECT_FALSE(task.isFinished());
            // After a reported failure, progress follows elapsed time, 0.5 s. When the device just
            // goes quiet, progress stays at its last reported 0.25 s. Either way the player then
            // waits out the remainder, length − 0.5 s.
            EXPECT_NEAR(onDevice.progress(), (says ? 0.5 : 0.25) / length, 0.031 / length);
            EXPECT_NEAR(seconds(runToEnd(task)), length - 0.5, 0.031);
            EXPECT_EQ(onDevice.playingID(), std::nullopt);
            EXPECT_EQ(onDevice.progress(), 1);
        }
    }
}

TEST_F(PlayerTest, AnUnreadableRecordingFinishesAtOnce)
{
    EXPECT_EQ(player.fileDuration(file("broken.m4a")), std::nullopt);
    for (const bool muted : {true, false}) {
        SCOPED_TRACE(muted);
        const Task<> task = play("broken", muted);
        clock.advance();
        ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
        // Whether muted or not, the broken file ends at virtual time zero with no wait, and
        // mostHolds shows no hold was taken.
        EXPECT_EQ(clock.now(), Instant{});
        expectIdle(1);
    }
    EXPECT_EQ(mostHolds, 0);
}

TEST_F(PlayerTest, BlockedPlaybackStartsNothingAndLeavesTheCurrentOneAlone)
{
    const Task<> current = play("two");
    ASSERT_TRUE(delivered(1));
    // From here every play call is refused. Each blocked task finishes in the same turn, while the
    // first recording keeps its ID and keeps playing in the sink.
    player.setBlocksPlayback([] { return true; });
    const Course course;
    const Task<> blocked[] = {
        start(player.play(QStringLiteral("two"), QString(), AudioSpeed::natural, false)),
        start(player.playLine(QStringLiteral("other"), QStringLiteral("はい"), AudioSpeed::natural, course, false)),
        start(player.playFile(file("two.m4a"), QStringLiteral("file"), false, 1)),
    };
    clock.advance();
    for (const Task<>& task : blocked) {
        EXPECT_TRUE(task.isFinished());
    }
    EXPECT_EQ(player.playingID(), "two");
    EXPECT_TRUE(sink->isPlaying(sink->played()[0].id));
    runToEnd(current);
    expectIdle(1);
}

TEST_F(PlayerTest, ASecondPlaySupersedesTheFirst)
{
    const Task<> first = play("two");
    ASSERT_TRUE(delivered(1));
    clock.advance(500ms);
    // The new play stops the first clip and resets progress to 0. startedByLearner turns false
    // because playFile's third argument is false.
    const Task<> second = start(player.playFile(file("two.m4a"), QStringLiteral("again"), false, 1));
    clock.advance();
    EXPECT_TRUE(sink->played()[0].stopped);
    EXPECT_EQ(player.playingID(), "again");
    EXPECT_EQ(player.progress(), 0);
    EXPECT_FALSE(player.startedByLearner());
    // Within 30 ms the superseded task has finished without clearing the newer ID.
    clock.advance(30ms);
    EXPECT_TRUE(first.isFinished());
    EXPECT_EQ(player.playingID(), "again");  // the first's end touched nothing

    ASSERT_TRUE(delivered(2));
    runToEnd(second);
    expectIdle(1);
    EXPECT_EQ(session.holds(), 0);
}

TEST_F(PlayerTest, CancellingTheWaitStopsARecordingOrASilentWait)
{
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        const Task<> task = play("two", muted);
        // Only the unmuted run waits for delivery, because a muted play sends nothing to the sink.
        if (!muted) {
            ASSERT_TRUE(delivered(1));
        }
        clock.advance(500ms);
        ASSERT_GT(player.progress(), 0);
        task.cancel();
        clock.advance(30ms);
        EXPECT_TRUE(task.isFinished());
        // Cancelling resets progress to 0 rather than 1, and leaves no clip in the sink and no
        // hold.
        expectIdle(0);
        EXPECT_EQ(sink->current(), 0u);
        EXPECT_EQ(session.holds(), 0);
    }
}

TEST_F(PlayerTest, TheFallbackVoiceSpeaksWhenThereIsNoRecording)
{
    std::vector<QString> told;
    player.setOnFallbackSpeech([&](const QString& text) { told.push_back(text); });
    const Task<> task =
        start(player.play(QStringLiteral("none"), QStringLiteral("東京に行きます"), AudioSpeed::natural, false));
    ASSERT_TRUE(delivered(1));
    // The callback receives exactly the text passed to play.
    EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("東京に行きます")}));
    EXPECT_EQ(player.playingID(), "none");
    EXPECT_EQ(session.holds(), 1);

    // Progress follows the voice, never past 0.98, until it has finished.
    const double length = sink->played()[0].clip.seconds();
    // Halfway through the voice's clip, progress should be about 0.5.
    clock.advance(std::chrono::duration<double>(length / 2));
    EXPECT_NEAR(player.progress(), 0.5, 0.03 / length);
    runToEnd(task);
    expectIdle(1);
    EXPECT_EQ(session.holds(), 0);
    for (double p : progressSeen) {
        EXPECT_TRUE(p <= 0.98 || p == 1) << p;
    }
}

TEST_F(PlayerTest, WithoutAnOutputDeviceTheVoicesLineIsWaitedOutSilently)
{
    sink->setHasDevice(false);
    const Task<> task =
        start(player.play(QStringLiteral("none"), QStringLiteral("あいうえお かきくけこ"), AudioSpeed::natural, false));
    const QString kana = SpokenKana::fromText(QStringLiteral("あいうえお かきくけこ"));
    clock.advance();
    // With no device nothing reaches the sink, so the only way to learn the length is to wait
    // until the voice has rendered the kana.
    ASSERT_TRUE(clock.pumpUntil([&] { return player.voice().renderedSeconds(kana, AudioSpeed::natural).has_value(); }));
    const double length = *player.voice().renderedSeconds(kana, AudioSpeed::natural);
    clock.advance(std::chrono::duration<double>(length / 2));
    EXPECT_FALSE(task.isFinished());
    EXPECT_NEAR(player.progress(), 0.5, 0.03 / length);
    // Only the remaining half of the length is waited out.
    EXPECT_NEAR(seconds(runToEnd(task)), length / 2, 0.031);
    expectIdle(1);
    EXPECT_TRUE(sink->played().empty());
}

TEST_F(PlayerTest, ALineIsSpokenByItsMarkupReading)
{
    const QString markup = QStringLiteral("{私|わたし} は {学生|がくせい} です。");
    const Course course;
    std::vector<QString> told;
    player.setOnFallbackSpeech([&](const QString& text) { told.push_back(text); });
    const Task<> task = start(player.playLine(QStringLiteral("line"), markup, AudioSpeed::slow, course, false));
    ASSERT_TRUE(delivered(1));
    // For playLine, the voice is given the parsed markup as rendered through the course lexicon,
    // not the raw markup.
    EXPECT_EQ(told, (std::vector<QString>{VoiceText::text(*Markup::parse(markup), course.lexicon())}));

    const std::atomic<bool> keepGoing{false};
    const auto voice = FallbackVoice::japaneseVoice();
    // The reference is a direct synthesis of the reading, with は spoken as わ, at the slow
    // words-per-minute. It is allowed 20 ms plus 2 % of its length.
    const PcmClip expected = Espeak::synthesize(QStringLiteral("わたし わ がくせい です。"),
                                                voice ? std::optional(voice->identifier) : std::nullopt,
                                                FallbackVoice::wordsPerMinute(AudioSpeed::slow), keepGoing);
    EXPECT_NEAR(sink->played()[0].clip.seconds(), expected.seconds(), 0.02 + expected.seconds() * 0.02);
    runToEnd(task);
    expectIdle(1);
}

// What the learner hears of a line without a recording has a length, known by the time
// the sound starts: the screens write the line on and fill its wave over it.
TEST_F(PlayerTest, ALineWithoutRecordingHasTheLengthOfWhatIsPlayed)
{
    const QString markup = QStringLiteral("{東京|とうきょう} に {行|い}きます。");
    const Course course;
    int lengthsMade = 0;
    QObject::connect(&player, &Player::durationsChanged, [&] { ++lengthsMade; });
    EXPECT_EQ(player.duration(QStringLiteral("line"), AudioSpeed::natural), std::nullopt);

    const Task<> task = start(player.playLine(QStringLiteral("line"), markup, AudioSpeed::natural, course, false));
    ASSERT_TRUE(delivered(1));
    const double played = sink->played()[0].clip.seconds();
    const auto length = player.duration(QStringLiteral("line"), AudioSpeed::natural);
    ASSERT_TRUE(length);
    EXPECT_GT(*length, 0.5);
    EXPECT_NEAR(*length, played, 1.0 / 60);
    // The length is recorded exactly once.
    EXPECT_EQ(lengthsMade, 1);
    EXPECT_EQ(player.duration(QStringLiteral("line"), AudioSpeed::slow), std::nullopt);  // a speed of its own
    EXPECT_NEAR(seconds(runToEnd(task)), *length, 1.0 / 60);
    expectIdle(1);
}

TEST_F(PlayerTest, ALinePreparedAheadKnowsItsLengthBeforeItPlaysAndStartsAtOnce)
{
    const QString markup = QStringLiteral("{私|わたし} は {学生|がくせい} です。");
    player.prepareLine(QStringLiteral("line"), markup, AudioSpeed::slow);
    ASSERT_TRUE(clock.pumpUntil([&] { return player.duration(QStringLiteral("line"), AudioSpeed::slow).has_value(); }));
    const double length = *player.duration(QStringLiteral("line"), AudioSpeed::slow);
    EXPECT_EQ(player.duration(QStringLiteral("line"), AudioSpeed::natural), std::nullopt);

    const Task<> task = start(player.playLine(QStringLiteral("line"), markup, AudioSpeed::slow, Course(), false));
    clock.advance();  // no turn of the synthesizer's thread
    ASSERT_EQ(sink->played().size(), 1u);
    // Exact equality shows the clip rendered ahead is the one played.
    EXPECT_EQ(sink->played()[0].clip.seconds(), length);
    EXPECT_NEAR(seconds(runToEnd(task)), length, 1.0 / 60);

    // A recording keeps its own length; muted, nothing is rendered ahead.
    player.prepareLine(QStringLiteral("two"), markup, AudioSpeed::natural);
    // A recording's length comes straight from its file, 2.0 s, with nothing rendered.
    EXPECT_EQ(player.duration(QStringLiteral("two"), AudioSpeed::natural), 2.0);
    player.setMuted(true);
    player.prepareLine(QStringLiteral("quiet"), markup, AudioSpeed::natural);
    // Pumping for 300 ms with a condition that never holds gives any background rendering time to
    // finish. Even so, a muted player has nothing to report.
    clock.pumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(player.duration(QStringLiteral("quiet"), AudioSpeed::natural), std::nullopt);
}

TEST_F(PlayerTest, ARefusedLineWithoutRecordingGivesTheVoiceNothingForAMomentWhenMuted)
{
    std::vector<QString> told;
    player.setOnFallbackSpeech([&](const QString& text) { told.push_back(text); });
    player.setMuted(true);
    const Task<> task =
        start(player.playLine(QStringLiteral("bad"), QStringLiteral("東京"), AudioSpeed::natural, Course(), false));
    clock.advance();
    EXPECT_EQ(player.playingID(), "bad");
    // The refused line gives the voice an empty string and is waited out for a fixed 0.6 s,
    // without a hold.
    EXPECT_NEAR(seconds(runToEnd(task)), 0.6, 0.031);
    EXPECT_EQ(told, (std::vector<QString>{QString()}));
    expectIdle(1);
    EXPECT_EQ(mostHolds, 0);
}

TEST_F(PlayerTest, CancellingTheWaitOnTheVoiceLetsItFinishThenResets)
{
    const Task<> task = start(player.speakFallback(QStringLiteral("あいうえお かきくけこ"), AudioSpeed::natural,
                                                   QStringLiteral("voice"), true));
    ASSERT_TRUE(delivered(1));
    // Cancelling only the wait leaves the voice speaking: the clip is not stopped and the ID stays
    // until the voice ends. Progress then resets to 0.
    task.cancel();
    clock.advance(100ms);
    EXPECT_FALSE(task.isFinished());
    EXPECT_FALSE(sink->played()[0].stopped);
    EXPECT_EQ(player.playingID(), "voice");
    runToEnd(task);
    expectIdle(0);
    EXPECT_FALSE(sink->played()[0].stopped);
    EXPECT_EQ(session.holds(), 0);
}

TEST_F(PlayerTest, StopSilencesTheVoiceAndReturnsTheCallAtOnce)
{
    const Task<> task =
        start(player.speakFallback(QStringLiteral("あいうえお"), AudioSpeed::natural, QStringLiteral("v"), false));
    ASSERT_TRUE(delivered(1));
    // stop ends the task in the same turn, stops the clip and the voice, and resets progress to 0.
    player.stop();
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_TRUE(sink->played()[0].stopped);
    EXPECT_FALSE(player.voice().isSpeaking());
    expectIdle(0);
    EXPECT_EQ(session.holds(), 0);
}

TEST_F(PlayerTest, APlayerDestroyedMidPlaybackGivesItsHoldBack)
{
    // This player shares the fixture's session and sink. Destroying it mid-playback must finish
    // its task within 30 ms and give its hold back.
    auto owned = std::make_unique<Player>(CourseAudio(QUrl::fromLocalFile(dir.path())), false, clock, session, sink);
    const Task<> file = start(owned->play(QStringLiteral("two"), QString(), AudioSpeed::natural, false));
    ASSERT_TRUE(delivered(1));
    EXPECT_EQ(session.holds(), 1);
    owned.reset();
    clock.advance(30ms);
    EXPECT_TRUE(file.isFinished());
    EXPECT_EQ(session.holds(), 0);
    EXPECT_EQ(sink->current(), 0u);

    owned = std::make_unique<Player>(CourseAudio(QUrl::fromLocalFile(dir.path())), false, clock, session, sink);
    const Task<> voice =
        start(owned->play(QStringLiteral("none"), QStringLiteral("あいう"), AudioSpeed::natural, false));
    // The count is 2 because the sink's played list still holds the first player's clip.
    ASSERT_TRUE(delivered(2));
    owned.reset();
    clock.advance(30ms);
    EXPECT_TRUE(voice.isFinished());
    EXPECT_EQ(session.holds(), 0);
}

TEST_F(PlayerTest, DurationsAreReadOncePerFile)
{
    // "none" has no recording, so it has no length until something is rendered.
    EXPECT_EQ(player.duration(QStringLiteral("none"), AudioSpeed::natural), std::nullopt);
    EXPECT_EQ(player.duration(QStringLiteral("two"), AudioSpeed::natural), 2.0);
    ASSERT_TRUE(QFile::remove(dir.filePath("two.m4a")));
    // The file has been removed, yet its length is still 2.0, so it was cached by the first read.
    EXPECT_EQ(player.fileDuration(file("two.m4a")), 2.0);
    // A non-local URL gives no length.
    EXPECT_EQ(player.fileDuration(QUrl("https://example.invalid/two.m4a")), std::nullopt);
}
