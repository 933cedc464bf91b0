/*
 * Tests FallbackVoice, the Japanese voice built on eSpeak: its spoken-length estimate from morae,
 * its choice among installed voices, its synthesis, and the `speak` tasks it runs. The fixture
 * runs `speak` as a task on a virtual clock with a fake audio sink. It pumps events until the
 * worker's clip reaches the sink, then advances the clock by fractions of that clip's length to
 * see when the task ends. Played clips are compared with fresh reference syntheses by length only,
 * since the samples vary from run to run.
 */
#include "FallbackVoice.h"

#include "Espeak.h"
#include "FakeAudioSink.h"
#include "SpokenKana.h"
#include "TestApplication.h"
#include "TestScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;
using Quality = SpeechVoice::Quality;

namespace {

// Each frame is read as one signed 16-bit sample, which matches only mono clips. The result is
// scaled to 0..1 by 32768, so a clip of all ±16384 gives 0.5, and an empty clip gives 0 instead of
// dividing by zero.
double rms(const PcmClip& clip)
{
    const auto* samples = reinterpret_cast<const qint16*>(clip.samples.constData());
    double sum = 0;
    for (qint64 i = 0; i < clip.frameCount(); ++i)
        sum += double(samples[i]) * samples[i];
    return clip.frameCount() ? std::sqrt(sum / double(clip.frameCount())) / 32768 : 0;
}

// Calls Espeak with the same voice and words-per-minute that FallbackVoice uses, giving a
// reference clip for the played one. Without a Japanese voice it passes no voice at all.
PcmClip synthesize(const QString& kana, AudioSpeed speed = AudioSpeed::natural)
{
    // Never set, so the reference always runs to its end.
    const std::atomic<bool> stop{false};
    const auto voice = FallbackVoice::japaneseVoice();
    return Espeak::synthesize(kana, voice ? std::optional(voice->identifier) : std::nullopt,
                              FallbackVoice::wordsPerMinute(speed), stop);
}

// The synthesizer adds a little noise of its own, so the same text gives the same length
// but not quite the same samples.
::testing::AssertionResult saysAsLongAs(const PcmClip& played, const PcmClip& expected)
{
    // The tolerance is 20 ms plus 2% of the expected length: an expected 1.5 s allows 1.45 to 1.55
    // s.
    if (std::abs(played.seconds() - expected.seconds()) <= 0.02 + expected.seconds() * 0.02)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << played.seconds() << " s played, " << expected.seconds() << " s expected";
}

class FallbackVoiceTest : public ::testing::Test, WithTestApplication {
protected:
    // The returned task ends when the utterance has played or been cut off, as the tests below
    // check.
    Task<> speak(const char* text, AudioSpeed speed = AudioSpeed::natural)
    {
        return startTask(clock, voice.speak(QString::fromUtf8(text), speed));
    }

    // Runs until the synthesizer's result has come back and the sink holds `count` clips.
    bool synthesized(size_t count)
    {
        // The result is pumpUntil's own, which the tests assert, so a clip that never arrives
        // fails the test instead of hanging it.
        return clock.pumpUntil([&] { return sink->played().size() >= count; });
    }

    TestScheduler clock;
    // Members start in declaration order, so the clock and sink exist before `voice` takes them;
    // reordering these lines would hand the voice unbuilt objects.
    std::shared_ptr<FakeAudioSink> sink = std::make_shared<FakeAudioSink>(clock);
    FallbackVoice voice{clock, sink};
};

}

TEST(FallbackVoiceEstimate, CountsMoraeOfTheReading)
{
    struct Case {
        const char* text;
        double natural;
        double slow;
    };
    // The expected values fit a floor of 0.6 s and 0.2 s plus 0.125 s a mora at natural speed or
    // 0.19 s slow. For example, four morae give 0.2 + 4 × 0.125 = 0.7 natural and 0.2 + 4 × 0.19 =
    // 0.96 slow, while three natural give 0.575, raised to 0.6.
    const Case cases[] = {
        {"", 0.6, 0.6},
        {"あい", 0.6, 0.6},
        {"あいう", 0.6, 0.77},
        {"あいうえ", 0.7, 0.96},
        {"わたしはがくせい", 1.2, 1.72},
        {"私は学生", 1.2, 1.72},  // read through the tokenizer's readings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(FallbackVoice::estimatedSeconds(QString::fromUtf8(c.text), AudioSpeed::natural), c.natural, 1e-9);
        EXPECT_NEAR(FallbackVoice::estimatedSeconds(QString::fromUtf8(c.text), AudioSpeed::slow), c.slow, 1e-9);
    }
}

TEST(FallbackVoiceChoice, PrefersJaJpThenJaByQualityThenOrder)
{
    const SpeechVoice jpStandard{"a", "ja-JP", Quality::standard};
    const SpeechVoice jpEnhanced{"b", "ja-JP", Quality::enhanced};
    const SpeechVoice jpOther{"c", "ja-JP", Quality::standard};
    const SpeechVoice ja{"d", "ja", Quality::standard};
    const SpeechVoice jaRegion{"e", "ja-x-kansai", Quality::enhanced};
    const SpeechVoice jav{"f", "jav", Quality::premium};
    const SpeechVoice english{"g", "en-us", Quality::premium};
    struct Case {
        const char* name;
        QList<SpeechVoice> installed;
        std::optional<SpeechVoice> chosen;
    };
    // `jav` begins with the letters ja but not "ja" or "ja-", so it never counts; the lower-case
    // "ja-jp" still ranks as ja-JP, above the enhanced regional voice.
    const Case cases[] = {
        {"higher quality wins", {english, jpStandard, jpEnhanced}, jpEnhanced},
        {"first of equals", {jpStandard, jpOther}, jpStandard},
        {"ja-JP before any ja", {jaRegion, jpStandard}, jpStandard},
        {"then ja or ja-…", {ja, jaRegion}, jaRegion},
        {"letters ja without the hyphen never", {jav, english}, std::nullopt},
        {"lower-case region",
         {SpeechVoice{"h", "ja-jp", Quality::standard}, jaRegion},
         SpeechVoice{"h", "ja-jp", Quality::standard}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FallbackVoice::japaneseVoice(c.installed), c.chosen);
    }
}

TEST(FallbackVoiceSynthesis, SaysKanaWithTheJapaneseVoice)
{
    const auto voice = FallbackVoice::japaneseVoice();
    // Needs eSpeak's Japanese voice on the machine; without it the rest of the test is skipped as
    // a failure.
    ASSERT_TRUE(voice) << "the synthesizer's Japanese voice is not installed";
    EXPECT_EQ(voice->language, "ja");

    const PcmClip natural = synthesize(QStringLiteral("わたしわ がくせい です"), AudioSpeed::natural);
    EXPECT_EQ(natural.channelCount, 1);
    EXPECT_GT(natural.sampleRate, 0);
    // Guards against a clip of the right length that is silent.
    EXPECT_GT(rms(natural), 0.03);
    // About as long as the estimate of its ten morae (1.45 s natural, 2.1 s slow).
    EXPECT_NEAR(natural.seconds(), 1.45, 0.4);
    const PcmClip slow = synthesize(QStringLiteral("わたしわ がくせい です"), AudioSpeed::slow);
    EXPECT_NEAR(slow.seconds(), 2.1, 0.5);
    // Slow speech must be at least a fifth longer, beyond the loose bounds on each length.
    EXPECT_GT(slow.seconds(), natural.seconds() * 1.2);

    EXPECT_TRUE(synthesize(QString(), AudioSpeed::natural).isEmpty());
}

TEST(FallbackVoiceSynthesis, StopsEarlyWhenAsked)
{
    // Set before the call, so the synthesizer sees the request to stop from its first check and
    // returns a cut clip.
    const std::atomic<bool> stop{true};
    const PcmClip cut =
        Espeak::synthesize(QStringLiteral("あいうえお かきくけこ さしすせそ たちつてと"), std::nullopt, 175, stop);
    const PcmClip whole =
        synthesize(QStringLiteral("あいうえお かきくけこ さしすせそ たちつてと"), AudioSpeed::natural);
    EXPECT_LT(cut.seconds(), whole.seconds() / 2);
}

TEST_F(FallbackVoiceTest, ReturnsWhenTheUtteranceHasPlayed)
{
    const Task<> task = speak("東京に行きます");
    clock.advance();
    ASSERT_TRUE(synthesized(1));
    EXPECT_TRUE(voice.isSpeaking());
    // The voice was given the reading, not the kanji.
    EXPECT_TRUE(saysAsLongAs(sink->played()[0].clip, synthesize(QStringLiteral("とうきょうにいきます"))));
    EXPECT_FALSE(saysAsLongAs(sink->played()[0].clip, synthesize(QStringLiteral("東京に行きます"))));

    const double length = sink->played()[0].clip.seconds();
    // Advancing 0.9 and then 0.2 of the clip brackets its end: the task is still waiting at 90%
    // and done at 110%.
    clock.advance(std::chrono::duration<double>(length * 0.9));
    EXPECT_FALSE(task.isFinished());
    clock.advance(std::chrono::duration<double>(length * 0.2));
    EXPECT_TRUE(task.isFinished());
    EXPECT_FALSE(voice.isSpeaking());
    EXPECT_FALSE(sink->played()[0].stopped);
}

TEST_F(FallbackVoiceTest, ALaterSpeakCutsTheFirstOffAndItsLateReportDoesNotEndTheNewWait)
{
    const Task<> first = speak("あいうえお");
    clock.advance();
    ASSERT_TRUE(synthesized(1));
    const Task<> second = speak("かきくけこ さしすせそ");
    clock.advance();
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(sink->played()[0].stopped);
    EXPECT_FALSE(second.isFinished());  // the first utterance's cancel report came after the second began to wait

    ASSERT_TRUE(synthesized(2));
    EXPECT_TRUE(saysAsLongAs(sink->played()[1].clip, synthesize(QStringLiteral("かきくけこ さしすせそ"))));
    // 100 ms is far short of ten morae, and 10 s is far past them, so only the second utterance's
    // own end can finish the wait.
    clock.advance(100ms);
    EXPECT_FALSE(second.isFinished());
    clock.advance(10s);
    EXPECT_TRUE(second.isFinished());
}

TEST_F(FallbackVoiceTest, ASupersededSynthesisIsDropped)
{
    const Task<> first = speak("あいうえお");
    clock.advance();
    const Task<> second = speak("かきくけこ");  // before the first's samples have come back
    clock.advance();
    EXPECT_TRUE(first.isFinished());
    // One worker makes both in turn, so the first's late result has come back before the second's.
    ASSERT_TRUE(synthesized(1));
    clock.advance();
    // The first's late samples reached the voice but were never handed to the sink.
    ASSERT_EQ(sink->played().size(), 1u);
    EXPECT_TRUE(saysAsLongAs(sink->played()[0].clip, synthesize(QStringLiteral("かきくけこ"))));
    EXPECT_FALSE(saysAsLongAs(sink->played()[0].clip, synthesize(QStringLiteral("あいうえお"))));
}

TEST_F(FallbackVoiceTest, StoppingEndsTheWaitAtOnceAndSilencesTheSink)
{
    const Task<> task = speak("あいうえお かきくけこ");
    clock.advance();
    ASSERT_TRUE(synthesized(1));
    voice.stopSpeaking();
    voice.resumeWaiting();
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_FALSE(voice.isSpeaking());
    EXPECT_EQ(sink->current(), 0u);
    EXPECT_TRUE(sink->played()[0].stopped);
}

TEST_F(FallbackVoiceTest, CancellingTheWaitingTaskDoesNotCutTheSpeechShort)
{
    const Task<> task = speak("あいうえお");
    clock.advance();
    ASSERT_TRUE(synthesized(1));
    // Cancelling only the waiting task leaves the clip playing, and the task still ends with the
    // clip, well within 5 s.
    task.cancel();
    clock.advance(100ms);
    EXPECT_FALSE(task.isFinished());
    EXPECT_TRUE(voice.isSpeaking());
    clock.advance(5s);
    EXPECT_TRUE(task.isFinished());
    EXPECT_FALSE(sink->played()[0].stopped);
}

TEST_F(FallbackVoiceTest, WithoutAnOutputDeviceTheUtteranceTakesItsLengthInSilence)
{
    // With no device the voice still synthesizes, to learn the length, then waits that long in
    // silence without playing.
    sink->setHasDevice(false);
    const QString kana = SpokenKana::fromText(QStringLiteral("あいうえお"));
    const Task<> silent = speak("あいうえお");
    clock.advance();
    // The rendered length exists only once the worker's result has come back.
    ASSERT_TRUE(clock.pumpUntil([&] { return voice.renderedSeconds(kana, AudioSpeed::natural).has_value(); }));
    const double length = *voice.renderedSeconds(kana, AudioSpeed::natural);
    EXPECT_GT(length, 0.3);
    EXPECT_EQ(voice.utteranceSeconds(), length);

    clock.advance(std::chrono::duration<double>(length * 0.5));
    EXPECT_FALSE(silent.isFinished());
    EXPECT_TRUE(voice.isSpeaking());
    // The silent wait reports progress from the clock, to within a millisecond.
    EXPECT_NEAR(voice.playedSeconds(), length * 0.5, 0.001);
    clock.advance(std::chrono::duration<double>(length * 0.6));
    EXPECT_TRUE(silent.isFinished());
    EXPECT_FALSE(voice.isSpeaking());
    EXPECT_TRUE(sink->played().empty());
}

TEST_F(FallbackVoiceTest, WithoutAnOutputDeviceStoppingEndsTheSilenceAtOnce)
{
    sink->setHasDevice(false);
    const QString kana = SpokenKana::fromText(QStringLiteral("あいうえお かきくけこ"));
    const Task<> first = speak("あいうえお かきくけこ");
    clock.advance();
    ASSERT_TRUE(clock.pumpUntil([&] { return voice.renderedSeconds(kana, AudioSpeed::natural).has_value(); }));
    voice.stopSpeaking();
    clock.advance();
    EXPECT_TRUE(first.isFinished());
    EXPECT_FALSE(voice.isSpeaking());
    // Stopping clears the length of the current utterance.
    EXPECT_EQ(voice.utteranceSeconds(), std::nullopt);
    // The silence stopped does not end a later utterance early.
    const Task<> second = speak("あいうえお かきくけこ");
    // Read at once, without pumping, because the rendering of the same kana is still held from the
    // first utterance.
    clock.advance(std::chrono::duration<double>(*voice.renderedSeconds(kana, AudioSpeed::natural) * 0.5));
    EXPECT_FALSE(second.isFinished());
    clock.advance(10s);
    EXPECT_TRUE(second.isFinished());
}

TEST_F(FallbackVoiceTest, WithoutTextTheUtteranceEndsAtOnce)
{
    // An empty text plays nothing yet still ends its task.
    const Task<> empty = speak("");
    clock.advance();
    ASSERT_TRUE(clock.pumpUntil([&] { return empty.isFinished(); }));
    EXPECT_TRUE(sink->played().empty());
}
