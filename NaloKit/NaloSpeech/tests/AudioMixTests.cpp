/*
 * Checks AudioMix::write, which joins audio clips end to end with a gap of silence between
 * neighbours and writes one mono AAC file at 44100 Hz. Each test makes WAV clips in a temporary
 * folder through the fixture and mixes them into mix.m4a there. It then decodes the result with
 * Resample::readBuffer to check its length, pitch and loudness. The failure cases check that an
 * existing destination is kept and that nothing extra is left in the folder.
 */
#include "AudioMix.h"

#include "AudioTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AudioTestSupport;

namespace {

// The encoder adds its priming frame and pads the last frame; the container trims the
// priming, so a decoded mix is at most a frame or two longer than the samples given.
constexpr double aacSlack = 2048;

class AudioMixWrite : public ::testing::Test {
protected:
    // Writes the samples as a 16-bit WAV in the temporary folder and returns its path. A failed
    // write counts as a test failure, but the path is still returned.
    QString clip(const QString& name, const std::vector<float>& samples, quint32 rate = 16000)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(writeFile(file, WAV::encode(toPcm(samples), rate)));
        return file;
    }

    // Gives an empty buffer when the file can't be read, after recording the failure, so later
    // checks see zero frames.
    AudioBuffer decode(const QString& file)
    {
        auto buffer = Resample::readBuffer(file);
        EXPECT_TRUE(buffer);
        return buffer ? *buffer : AudioBuffer{};
    }

    // Hidden files are listed too, so a leftover temporary file beside the destination would show
    // up.
    QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QString destination() const { return dir.filePath("mix.m4a"); }

    QTemporaryDir dir;
};

}

TEST_F(AudioMixWrite, JoinsClipsWithTheGapAsMonoAac)
{
    const QString a = clip("a.wav", sine(440, 16000, 16000, 0.5f));
    const QString b = clip("b.wav", sine(880, 16000, 16000, 0.5f));
    ASSERT_TRUE(AudioMix::write({a, b}, 0.45, destination()));

    const AudioBuffer mix = decode(destination());
    EXPECT_EQ(mix.sampleRate, 44100);
    ASSERT_EQ(mix.channelCount(), 1);
    const auto& samples = mix.channels[0];
    // Each 1 s clip at 16000 Hz becomes 44100 frames and the 0.45 s gap becomes 19845 frames, so
    // the total is 44100 + 19845 + 44100 = 108045. One frame short is allowed for rounding.
    EXPECT_GE(double(samples.size()), 108045 - 1);
    EXPECT_LE(double(samples.size()), 108045 + aacSlack);

    // First clip, the silent gap, the second clip, each where it belongs.
    const std::vector<float> first(samples.begin() + 4410, samples.begin() + 39690);
    // The windows skip 0.1 s at each clip's edges. The first runs from 4410 to 39690, and the
    // second starts at 44100 + 19845 + 4410 = 68355 and spans the same 35280 frames.
    const std::vector<float> second(samples.begin() + 68355, samples.begin() + 103635);
    EXPECT_NEAR(frequency(first, 44100), 440, 3);
    EXPECT_NEAR(frequency(second, 44100), 880, 3);
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2, about 0.354.
    EXPECT_NEAR(rms(first), 0.5 / std::sqrt(2), 0.03);
    // The gap is measured 2000 frames in from each of its ends, so the edges of the clips are left
    // out.
    EXPECT_LT(rms(samples, 44100 + 2000, 44100 + 19845 - 2000), 0.01);

    // Only the finished file is left: no temporary file beside it.
    EXPECT_EQ(folderEntries(), (QStringList{"a.wav", "b.wav", "mix.m4a"}));
}

TEST_F(AudioMixWrite, GapOnlyBetweenClips)
{
    struct Case {
        const char* name;
        int clips;
        double gap;
        double frames;
    };
    // Half a second of noise at 16000 Hz becomes 22050 frames at 44100 Hz. So one clip gives 22050
    // frames and three clips with no gap give 66150.
    const Case cases[] = {
        {"one clip has no gap", 1, 0.45, 22050},
        {"a zero gap joins clips directly", 3, 0, 3 * 22050},
    };
    const QString half = clip("half.wav", noise(8000, 0.2f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QStringList(count, value) repeats the same clip path count times.
        ASSERT_TRUE(AudioMix::write(QStringList(c.clips, half), c.gap, destination()));
        const AudioBuffer mix = decode(destination());
        EXPECT_GE(double(mix.frameLength()), c.frames - 1);
        EXPECT_LE(double(mix.frameLength()), c.frames + aacSlack);
    }
}

TEST_F(AudioMixWrite, ClipsOfOtherRatesAndChannelsAreConverted)
{
    const QString stereo = dir.filePath("stereo48.wav");
    ASSERT_TRUE(
        writeFile(stereo, multiChannelWav({sine(660, 48000, 24000, 0.4f), sine(660, 48000, 24000, 0.4f)}, 48000)));
    const QString mono = clip("mono16.wav", sine(660, 16000, 8000, 0.4f));
    // The 0.5 s stereo clip at 48000 Hz and the 0.5 s mono clip at 16000 Hz together make 1 s,
    // which is 44100 frames. The RMS check expects the tone at its own level once the two channels
    // become one.
    ASSERT_TRUE(AudioMix::write({stereo, mono}, 0, destination()));

    const AudioBuffer mix = decode(destination());
    EXPECT_EQ(mix.sampleRate, 44100);
    ASSERT_EQ(mix.channelCount(), 1);
    EXPECT_GE(double(mix.frameLength()), 44100 - 1);
    EXPECT_LE(double(mix.frameLength()), 44100 + aacSlack);
    const std::vector<float> body(mix.channels[0].begin() + 2000, mix.channels[0].begin() + 42000);
    EXPECT_NEAR(frequency(body, 44100), 660, 3);
    EXPECT_NEAR(rms(body), 0.4 / std::sqrt(2), 0.03);
}

TEST_F(AudioMixWrite, NoClipsGiveAValidFileWithoutAudio)
{
    // The older file shows that an empty mix replaces whatever was at the destination.
    ASSERT_TRUE(writeFile(destination(), "an older file"));
    ASSERT_TRUE(AudioMix::write({}, 0.45, destination()));
    const AudioBuffer mix = decode(destination());
    EXPECT_EQ(mix.channelCount(), 1);
    EXPECT_EQ(mix.frameLength(), 0);
}

TEST_F(AudioMixWrite, UnreadableClipLeavesTheDestinationAlone)
{
    ASSERT_TRUE(writeFile(destination(), "an older file"));
    const QString good = clip("good.wav", sine(440, 16000, 1600));
    const auto result = AudioMix::write({good, dir.filePath("missing.wav")}, 0.45, destination());
    // The result converts to false on failure, and its error() is a variant. A missing clip gives
    // the AudioFileError alternative.
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<AudioFileError>(result.error()));
    QFile older(destination());
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "an older file");
}

TEST_F(AudioMixWrite, FailedWriteLeavesNoFileBehind)
{
    const QString good = clip("good.wav", sine(440, 16000, 1600));
    // A container the destination's extension doesn't name, and a folder that isn't there.
    for (const QString& target : {dir.filePath("mix.unknown-container"), dir.filePath("gone/mix.m4a")}) {
        SCOPED_TRACE(target.toStdString());
        const auto result = AudioMix::write({good}, 0.45, target);
        ASSERT_FALSE(result);
        EXPECT_TRUE(std::holds_alternative<AudioFileError>(result.error()));
    }
    // Neither failed target left a file, partial or temporary, in the folder.
    EXPECT_EQ(folderEntries(), QStringList{"good.wav"});
}
