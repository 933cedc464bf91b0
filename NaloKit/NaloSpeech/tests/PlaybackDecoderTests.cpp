/*
 * Checks that PlaybackDecoder turns audio files into interleaved 16-bit PCM clips. Rate changes
 * alter a clip's length but not its pitch or level. Stereo is kept, and more than two channels are
 * mixed down to two. `seconds` gives a file's length without decoding it. Each test writes
 * synthetic WAVs into a temporary folder owned by the fixture, so the files last exactly as long
 * as one test.
 */
#include "PlaybackDecoder.h"

#include "AudioMix.h"
#include "AudioTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AudioTestSupport;

namespace {

class PlaybackDecoderTest : public ::testing::Test {
protected:
    // Writes the channels as one multichannel WAV at `rate` into the test's folder and returns its
    // path. A failed write is reported, but the path is still returned.
    QString wav(const QString& name, const std::vector<std::vector<float>>& channels, quint32 rate)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(writeFile(file, multiChannelWav(channels, rate)));
        return file;
    }

    // The first channel of a clip as floats.
    static std::vector<float> firstChannel(const PcmClip& clip)
    {
        // Frames are interleaved 16-bit samples, so frame f of the first channel sits at index f *
        // channelCount. Dividing by 32768 brings each sample back to the [-1, 1) range of the
        // source floats.
        const auto* samples = reinterpret_cast<const qint16*>(clip.samples.constData());
        std::vector<float> out;
        for (qint64 f = 0; f < clip.frameCount(); ++f)
            out.push_back(samples[f * clip.channelCount] / 32768.0f);
        return out;
    }

    QTemporaryDir dir;
};

}

TEST_F(PlaybackDecoderTest, RatesChangeTheLengthButKeepThePitch)
{
    const QString file = wav("tone.wav", {sine(440, 16000, 32000)}, 16000);
    struct Case {
        double rate;
        double seconds;
    };
    // The tone is 32000 frames at 16000 Hz, i.e. 2 s, and each case expects 2 s divided by the
    // rate, e.g. 1.5 gives 2 / 1.5 ≈ 1.33 s. Rates 4 and 0.25 are expected to give the same 1 s
    // and 4 s as 2 and 0.5.
    for (const Case c : {Case{1, 2}, Case{2, 1}, Case{0.5, 4}, Case{4, 1}, Case{0.25, 4}, Case{1.5, 2 / 1.5}}) {
        SCOPED_TRACE(c.rate);
        const auto clip = PlaybackDecoder::decode(file, c.rate);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, 16000);
        EXPECT_EQ(clip->channelCount, 1);
        EXPECT_NEAR(clip->seconds(), c.seconds, 0.05);
        const auto samples = firstChannel(*clip);
        // The pitch must stay within 8 Hz of 440 Hz. The expected RMS, 0.5/√2 ≈ 0.354, is that of
        // a sine with peak 0.5, so changing the rate must not change the level either.
        EXPECT_NEAR(frequency(samples, 16000), 440, 8);
        EXPECT_NEAR(rms(samples), 0.5 / std::sqrt(2.0), 0.05);
    }
}

TEST_F(PlaybackDecoderTest, KeepsStereoAndMixesMoreChannelsDownToTwo)
{
    const auto left = sine(440, 8000, 8000);
    const auto right = sine(660, 8000, 8000);
    const auto stereo = PlaybackDecoder::decode(wav("stereo.wav", {left, right}, 8000));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channelCount, 2);
    EXPECT_EQ(stereo->frameCount(), 8000);
    const auto* samples = reinterpret_cast<const qint16*>(stereo->samples.constData());
    // Frame 100 sits at index 200 for the left channel and 201 for the right. Each must match its
    // own source within 1e-3, so two channels pass through unmixed.
    EXPECT_NEAR(samples[2 * 100] / 32768.0, left[100], 1e-3);
    EXPECT_NEAR(samples[2 * 100 + 1] / 32768.0, right[100], 1e-3);

    // Three channels come back as two, still 8000 frames at 8000 Hz, i.e. 1 s.
    const auto surround = PlaybackDecoder::decode(wav("three.wav", {left, right, left}, 8000));
    ASSERT_TRUE(surround);
    EXPECT_EQ(surround->channelCount, 2);
    EXPECT_NEAR(surround->seconds(), 1.0, 0.01);
}

TEST_F(PlaybackDecoderTest, DecodesAacAndGivesItsLength)
{
    const QString source = wav("voice.wav", {sine(300, 16000, 24000)}, 16000);
    const QString m4a = dir.filePath("voice.m4a");
    ASSERT_TRUE(AudioMix::write({source}, 0, m4a));

    const auto seconds = PlaybackDecoder::seconds(m4a);
    ASSERT_TRUE(seconds);
    // The allowance of 2048 samples at 44100 Hz, about 46 ms, covers two 1024-sample AAC frames of
    // encoder padding.
    EXPECT_NEAR(*seconds, 1.5, 2048.0 / 44100);
    const auto clip = PlaybackDecoder::decode(m4a);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_NEAR(clip->seconds(), *seconds, 1024.0 / 44100);  // the padded last frame

    // For the WAV source the length is exact: 24000 frames / 16000 Hz = 1.5 s.
    EXPECT_EQ(PlaybackDecoder::seconds(source), 1.5);
}

TEST_F(PlaybackDecoderTest, UnreadableFilesHaveNoLengthAndDoNotDecode)
{
    const QString garbage = dir.filePath("garbage.m4a");
    ASSERT_TRUE(writeFile(garbage, QByteArray(4096, 'x')));
    // The three inputs are a file of 'x' bytes, a path that does not exist and a directory. Each
    // must give neither a length nor a clip.
    for (const QString& file : {garbage, dir.filePath("missing.m4a"), dir.path()}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(PlaybackDecoder::seconds(file));
        EXPECT_FALSE(PlaybackDecoder::decode(file));
    }
}

TEST_F(PlaybackDecoderTest, AnEmptyRecordingGivesAnEmptyClip)
{
    // An empty WAV decodes to an empty clip rather than a failure, even at rate 2. Its length is
    // exactly 0.
    const auto clip = PlaybackDecoder::decode(wav("empty.wav", {std::vector<float>{}}, 16000), 2);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->isEmpty());
    EXPECT_EQ(PlaybackDecoder::seconds(dir.filePath("empty.wav")), 0.0);
}
