/*
 * Checks Resample: mixing an AudioBuffer to mono at a target rate (monoFloats), turning it into
 * 16-bit samples at 16 kHz (takeSamples), wrapping samples in a one-channel buffer, and reading
 * WAV files from a path. Signals come from AudioTestSupport's sine and noise generators. Since
 * resampling filters them, they are judged by length, frequency and RMS within a margin rather
 * than sample by sample. Failures come back as std::unexpected values: unsupportedFormat for
 * unusable rates or ragged channels, and AudioFileError for files that can't be opened.
 */
#include "Resample.h"

#include "AudioTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AudioTestSupport;

namespace {

// The sample rate is set apart from the channels, so a test can give any rate, including zero.
AudioBuffer monoBuffer(std::vector<float> samples, double rate)
{
    AudioBuffer buffer;
    buffer.sampleRate = rate;
    buffer.channels.push_back(std::move(samples));
    return buffer;
}

// Turns 16-bit results back into floats so the frequency and rms helpers can measure them.
std::vector<float> toFloats(const std::vector<qint16>& samples)
{
    return WAV::floatSamples(samples);
}

// Each test gets its own temporary folder, which is deleted when the test ends.
class ResampleFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

}

TEST(ResampleConversion, KeepsLengthAndPitchAcrossRates)
{
    struct Case {
        const char* name;
        double inRate;
        double outRate;
    };
    const Case cases[] = {
        {"48 kHz down to 16 kHz", 48000, 16000},
        {"16 kHz up to 44.1 kHz", 16000, 44100},
        {"44.1 kHz down to 16 kHz", 44100, 16000},
        {"same rate", 16000, 16000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One second of a 440 Hz sine at half amplitude, so the output should hold one second at
        // the new rate.
        const auto input = monoBuffer(sine(440, c.inRate, qint64(c.inRate), 0.5f), c.inRate);
        const auto out = Resample::monoFloats(input, c.outRate);
        ASSERT_TRUE(out);
        // The whole second comes out, the resampler's tail included.
        EXPECT_NEAR(double(out->size()), c.outRate, 2);
        EXPECT_NEAR(frequency(*out, c.outRate), 440, 2);
        // A sine of amplitude a has an RMS of a/√2, here about 0.354. The 500 samples at each end
        // are left out so the filter's edges don't count.
        EXPECT_NEAR(rms(*out, 500, out->size() - 500), 0.5 / std::sqrt(2), 0.01);
    }
}

TEST(ResampleConversion, TakeSamplesAre16BitAt16kHz)
{
    // Half a second at 48 kHz should become about 8000 samples at 16 kHz.
    const auto input = monoBuffer(sine(300, 48000, 48000 / 2, 0.5f), 48000);
    const auto samples = Resample::takeSamples(input);
    ASSERT_TRUE(samples);
    EXPECT_NEAR(double(samples->size()), 8000, 2);
    const auto floats = toFloats(*samples);
    EXPECT_NEAR(frequency(floats, 16000), 300, 2);
    EXPECT_NEAR(rms(floats, 200, floats.size() - 200), 0.5 / std::sqrt(2), 0.01);
}

TEST(ResampleConversion, FullScaleClipsInsteadOfWrapping)
{
    const auto samples = Resample::takeSamples(monoBuffer(std::vector<float>(1600, 1.5f), 16000));
    ASSERT_TRUE(samples);
    // Values beyond ±1.0 clamp to the int16 limits, 32767 and -32768, rather than wrapping to the
    // opposite sign.
    EXPECT_EQ((*samples)[800], 32767);
    const auto negative = Resample::takeSamples(monoBuffer(std::vector<float>(1600, -1.5f), 16000));
    ASSERT_TRUE(negative);
    EXPECT_EQ((*negative)[800], -32768);
}

TEST(ResampleConversion, SeveralChannelsAreMixedToTheirMean)
{
    // The left channel is a 0.6 sine and the right is silent, so their mean is a 0.3 sine with an
    // RMS of 0.3/√2, about 0.212.
    AudioBuffer stereo;
    stereo.sampleRate = 48000;
    const auto left = sine(440, 48000, 48000, 0.6f);
    stereo.channels = {left, std::vector<float>(left.size(), 0.0f)};
    auto out = Resample::monoFloats(stereo, 48000);
    ASSERT_TRUE(out);
    EXPECT_NEAR(rms(*out, 100, out->size() - 100), 0.3 / std::sqrt(2), 0.005);

    // Opposite channels cancel out.
    auto inverted = left;
    for (float& x : inverted)
        x = -x;
    stereo.channels = {left, inverted};
    out = Resample::monoFloats(stereo, 16000);
    ASSERT_TRUE(out);
    EXPECT_LT(rms(*out), 1e-4);
}

TEST(ResampleConversion, EmptyAndUnusableInput)
{
    // Empty input gives an empty result, not a failure.
    EXPECT_EQ(Resample::monoFloats(monoBuffer({}, 44100), 16000), std::vector<float>{});
    EXPECT_EQ(Resample::takeSamples(monoBuffer({}, 44100)), std::vector<qint16>{});
    // An empty input makes no converter, so even a useless rate gives an empty result.
    EXPECT_EQ(Resample::takeSamples(monoBuffer({}, 0)), std::vector<qint16>{});

    // A rate of zero or NaN, on either side, is refused as unsupportedFormat.
    const auto unsupported = std::unexpected(Resample::Failure::unsupportedFormat());
    EXPECT_EQ(Resample::takeSamples(monoBuffer({0.1f}, 0)), unsupported);
    EXPECT_EQ(Resample::monoFloats(monoBuffer({0.1f}, 16000), 0), unsupported);
    EXPECT_EQ(Resample::monoFloats(monoBuffer({0.1f}, 16000), std::nan("")), unsupported);
    AudioBuffer ragged;
    ragged.sampleRate = 16000;
    // Channels of lengths 2 and 1 can't be mixed frame by frame, so this buffer is refused too.
    ragged.channels = {{0.1f, 0.2f}, {0.1f}};
    EXPECT_EQ(Resample::monoFloats(ragged, 16000), unsupported);
}

TEST(ResampleConversion, NoiseKeepsItsLevel)
{
    // One second of noise upsampled from 16 kHz to 48 kHz keeps both its length and its level.
    const auto out = Resample::monoFloats(monoBuffer(noise(16000, 0.2f), 16000), 48000);
    ASSERT_TRUE(out);
    EXPECT_NEAR(double(out->size()), 48000, 2);
    // Uniform noise has an RMS of a/√3; the resampler's low-pass removes little of it.
    EXPECT_NEAR(rms(*out), 0.2 / std::sqrt(3), 0.01);
}

// A positive rate and any samples, even none, make a one-channel buffer; a rate of zero or below
// gives no buffer.
TEST(ResampleBuffer, WrapsOneChannel)
{
    const std::vector<float> samples = {0.1f, -0.2f, 0.3f};
    const auto buffer = Resample::buffer(samples, 22050);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->sampleRate, 22050);
    ASSERT_EQ(buffer->channelCount(), 1);
    EXPECT_EQ(buffer->channels[0], samples);
    EXPECT_TRUE(Resample::buffer({}, 16000));
    EXPECT_FALSE(Resample::buffer(samples, 0));
    EXPECT_FALSE(Resample::buffer(samples, -1));
}

// A 16-bit stereo file comes back at its own rate and channel count. The tolerance of 1/32768 is
// one 16-bit step.
TEST_F(ResampleFiles, ReadsWavFilesInTheirOwnFormat)
{
    const auto left = sine(1000, 48000, 4800, 0.5f);
    const auto right = sine(500, 48000, 4800, 0.25f);
    ASSERT_TRUE(writeFile(path("stereo.wav"), multiChannelWav({left, right}, 48000)));
    const auto buffer = Resample::readBuffer(path("stereo.wav"));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->sampleRate, 48000);
    ASSERT_EQ(buffer->channelCount(), 2);
    ASSERT_EQ(buffer->frameLength(), 4800);
    EXPECT_NEAR(buffer->channels[0][12], left[12], 1.0 / 32768);
    EXPECT_NEAR(buffer->channels[1][12], right[12], 1.0 / 32768);
}

TEST_F(ResampleFiles, TakeSamplesFromFile)
{
    // One second of 16 kHz PCM, spot-checked every 997 samples.
    const auto pcm = toPcm(sine(440, 16000, 16000, 0.4f));
    ASSERT_TRUE(writeFile(path("take.wav"), WAV::encode(pcm, 16000)));
    const auto same = Resample::takeSamples(path("take.wav"));
    ASSERT_TRUE(same);
    // Same rate and format: the samples come back as they were, give or take rounding.
    ASSERT_EQ(same->size(), pcm.size());
    for (size_t i = 0; i < pcm.size(); i += 997)
        EXPECT_NEAR((*same)[i], pcm[i], 1);

    ASSERT_TRUE(
        writeFile(path("stereo48.wav"), multiChannelWav({sine(440, 48000, 24000), sine(440, 48000, 24000)}, 48000)));
    const auto converted = Resample::takeSamples(path("stereo48.wav"));
    ASSERT_TRUE(converted);
    EXPECT_NEAR(double(converted->size()), 8000, 2);
    EXPECT_NEAR(frequency(toFloats(*converted), 16000), 440, 2);
}

// An empty WAV reads as a zero-frame buffer. takeSamples from that file still fails with
// unsupportedFormat, whereas an empty in-memory buffer gives an empty vector.
TEST_F(ResampleFiles, EmptyFileReadsAsEmptyBufferButGivesNoTakeSamples)
{
    ASSERT_TRUE(writeFile(path("empty.wav"), WAV::encode({}, 16000)));
    const auto buffer = Resample::readBuffer(path("empty.wav"));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->frameLength(), 0);
    EXPECT_EQ(Resample::takeSamples(path("empty.wav")),
              std::unexpected(Resample::Error(Resample::Failure::unsupportedFormat())));
}

TEST_F(ResampleFiles, OpeningErrorsPassThrough)
{
    // Both a missing file and one that isn't audio fail as AudioFileError, with a message, for
    // readBuffer and for takeSamples alike.
    ASSERT_TRUE(writeFile(path("text.wav"), "this is not audio at all, just some words in a file"));
    for (const QString& name : {QStringLiteral("missing.wav"), QStringLiteral("text.wav")}) {
        SCOPED_TRACE(name.toStdString());
        const auto read = Resample::readBuffer(path(name));
        ASSERT_FALSE(read);
        ASSERT_TRUE(std::holds_alternative<AudioFileError>(read.error()));
        EXPECT_FALSE(std::get<AudioFileError>(read.error()).message.isEmpty());
        const auto take = Resample::takeSamples(path(name));
        ASSERT_FALSE(take);
        EXPECT_TRUE(std::holds_alternative<AudioFileError>(take.error()));
    }
}

TEST_F(ResampleFiles, OnlyLocalFilesAreOpened)
{
    // A name that looks like another protocol is still a file name.
    const auto pcm = toPcm(sine(440, 16000, 1600));
    // The colon is part of a local file name here, and the file reads back; an http URL is
    // refused.
    ASSERT_TRUE(writeFile(path("data:x.wav"), WAV::encode(pcm, 16000)));
    EXPECT_TRUE(Resample::readBuffer(path("data:x.wav")));
    EXPECT_FALSE(Resample::readBuffer(QStringLiteral("http://127.0.0.1:9/take.wav")));
}
