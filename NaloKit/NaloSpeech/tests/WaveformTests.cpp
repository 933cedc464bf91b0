/*
 * Checks Waveform::peaks, which reads an audio file and returns the requested number of buckets,
 * scaled so that the loudest is 1. The fixture writes each file into a temporary directory from
 * float samples through toPcm and WAV::encode. The tests pin the result for bad counts, a missing
 * file, silence, uneven and very short input, noise and stereo.
 */
#include "Waveform.h"

#include "AudioTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AudioTestSupport;

namespace {

class WaveformPeaks : public ::testing::Test {
protected:
    // A failed write is recorded, but the path is still returned, so the test goes on and fails at
    // peaks.
    QString write(const QString& name, const std::vector<float>& samples, quint32 rate = 16000)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(writeFile(file, WAV::encode(toPcm(samples), rate)));
        return file;
    }
    QTemporaryDir dir;
};

}

TEST_F(WaveformPeaks, CountBelowOneDoesNotOpenTheFile)
{
    // A count of zero or below gives an empty result without opening the file, so the missing path
    // raises no error.
    EXPECT_EQ(Waveform::peaks(dir.filePath("missing.wav"), 0), std::vector<float>{});
    EXPECT_EQ(Waveform::peaks(dir.filePath("missing.wav"), -3), std::vector<float>{});
}

TEST_F(WaveformPeaks, OpeningErrorIsTheLibrarysNotUnreadable)
{
    const auto result = Waveform::peaks(dir.filePath("missing.wav"), 10);
    ASSERT_FALSE(result);
    // A missing file gives an error holding AudioFileError, the library's opening error.
    EXPECT_TRUE(std::holds_alternative<AudioFileError>(result.error()));
}

TEST_F(WaveformPeaks, SilentAndEmptyFilesGiveZeros)
{
    // Silence, or no samples at all, gives the requested number of zeros.
    EXPECT_EQ(Waveform::peaks(write("silent.wav", std::vector<float>(8000, 0.0f)), 6), std::vector<float>(6, 0.0f));
    EXPECT_EQ(Waveform::peaks(write("empty.wav", {}), 4), std::vector<float>(4, 0.0f));
}

TEST_F(WaveformPeaks, BucketsAreSlicesScaledToTheLoudest)
{
    // Four equal slices: silence, quiet, loud, quiet.
    std::vector<float> samples;
    for (float level : {0.0f, 0.1f, 0.4f, 0.1f})
        samples.insert(samples.end(), 1000, level);
    // 4000 samples in four buckets makes 1000 per bucket, one level each. 0.1 / 0.4 scales to
    // 0.25, checked within 0.001 to allow for 16-bit rounding.
    const auto peaks = Waveform::peaks(write("steps.wav", samples), 4);
    ASSERT_TRUE(peaks);
    ASSERT_EQ(peaks->size(), 4u);
    EXPECT_EQ((*peaks)[0], 0.0f);
    EXPECT_NEAR((*peaks)[1], 0.25f, 0.001);
    EXPECT_EQ((*peaks)[2], 1.0f);
    EXPECT_NEAR((*peaks)[3], 0.25f, 0.001);
}

TEST_F(WaveformPeaks, LargestIsExactlyOneForNoise)
{
    const auto peaks = Waveform::peaks(write("noise.wav", noise(16000, 0.3f)), 37);
    ASSERT_TRUE(peaks);
    ASSERT_EQ(peaks->size(), 37u);
    // The loudest bucket is exactly 1, and for steady noise at 0.3 no bucket falls to half of it.
    EXPECT_EQ(*std::max_element(peaks->begin(), peaks->end()), 1.0f);
    EXPECT_GT(*std::min_element(peaks->begin(), peaks->end()), 0.5f);
}

TEST_F(WaveformPeaks, FewerFramesThanBucketsShareFrames)
{
    // Frames 0.5 and 0.25: with 4 buckets, buckets 0-1 see the first frame and 2-3 the second.
    const auto peaks = Waveform::peaks(write("two.wav", {0.5f, 0.25f}), 4);
    ASSERT_TRUE(peaks);
    ASSERT_EQ(peaks->size(), 4u);
    // Two frames spread over four buckets: the first frame, at 0.5, is the loudest and scales to
    // 1, and 0.25 scales to 0.5.
    EXPECT_EQ((*peaks)[0], 1.0f);
    EXPECT_EQ((*peaks)[1], 1.0f);
    EXPECT_NEAR((*peaks)[2], 0.5f, 0.001);
    EXPECT_NEAR((*peaks)[3], 0.5f, 0.001);
}

TEST_F(WaveformPeaks, ChannelsAreMixedBeforeMeasuring)
{
    // Opposite channels cancel; the second half has only a left channel.
    const auto left = sine(440, 16000, 3200, 0.5f);
    auto right = left;
    for (size_t i = 0; i < right.size(); ++i)
        right[i] = i < 1600 ? -left[i] : 0.0f;
    const QString file = dir.filePath("stereo.wav");
    ASSERT_TRUE(writeFile(file, multiChannelWav({left, right}, 16000)));
    // The channels are mixed before measuring. The first half, where they cancel, comes out near
    // 0, and the second half, left channel only, is the loudest.
    const auto peaks = Waveform::peaks(file, 2);
    ASSERT_TRUE(peaks);
    EXPECT_LT((*peaks)[0], 0.01f);
    EXPECT_EQ((*peaks)[1], 1.0f);
}
