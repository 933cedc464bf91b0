/*
 * Checks WAV's 16-bit PCM encoder and its decoder against files built byte by byte. The helpers
 * assemble little-endian RIFF data. chunk puts a four-byte id and a size before a body, and can
 * claim a false size. fmtBody lays out a format body with the byte rate and block align derived
 * from its inputs. riff wraps the chunks with the RIFF size and the WAVE tag. decode gets both
 * well-formed and malformed layouts, which pins down what it refuses and what it reads.
 */
#include "WAV.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Reads four bytes at offset at as a little-endian unsigned value; at + 4 must lie within b.
quint32 u32At(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

QByteArray u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray u16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

// A negative claimedSize writes the body's real size. Any other value is written as given, so a
// header can promise more bytes than follow.
QByteArray chunk(const char* id, const QByteArray& body, qint64 claimedSize = -1)
{
    return QByteArray(id, 4) + u32(quint32(claimedSize < 0 ? body.size() : claimedSize)) + body;
}

// The byte rate is rate × channels × bits / 8 and the block align is channels × bits / 8. For
// 16000 Hz mono 16-bit that gives 32000 and 2.
QByteArray fmtBody(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    return u16(tag) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) + u16(quint16(channels * bits / 8))
           + u16(bits);
}

// The RIFF size counts the four bytes of WAVE plus all chunks.
QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + u32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// Samples 1, −2 and 3 as six little-endian bytes; −2 is cast to its 16-bit two's-complement
// pattern.
const QByteArray samples123 = u16(1) + u16(quint16(-2)) + u16(3);

}

TEST(WAVEncode, EmptyListIsJustTheHeader)
{
    const QByteArray wav = WAV::encode({}, 16000);
    // The 44 bytes are 12 for RIFF, size and WAVE, 24 for the fmt chunk, and 8 for the data
    // header. The RIFF size of 36 is everything after the first 8 bytes.
    ASSERT_EQ(wav.size(), 44);
    EXPECT_EQ(wav.first(4), "RIFF");
    EXPECT_EQ(u32At(wav, 4), 36u);
    EXPECT_EQ(wav.sliced(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.sliced(36, 4), "data");
    EXPECT_EQ(u32At(wav, 40), 0u);
}

TEST(WAVEncode, HeaderFieldsAndSamplesLittleEndian)
{
    const std::vector<qint16> samples(16000, -2);
    const QByteArray wav = WAV::encode(samples, 16000);
    // 16000 samples of two bytes each make 32000 data bytes, plus the 44-byte header.
    ASSERT_EQ(wav.size(), 32044);
    EXPECT_EQ(u32At(wav, 4), 36u + 32000u);
    EXPECT_EQ(wav.sliced(12, 24), chunk("fmt ", fmtBody(1, 1, 16000, 16)));
    EXPECT_EQ(u32At(wav, 40), 32000u);
    // −2 as a little-endian 16-bit value is the bytes FE FF.
    EXPECT_EQ(wav.sliced(44, 2), QByteArray("\xfe\xff", 2));
    // Offsets 24 and 28 hold the sample rate and the byte rate; at 44100 Hz mono 16-bit the byte
    // rate is 88200.
    EXPECT_EQ(WAV::encode(samples, 44100).sliced(24, 8), u32(44100) + u32(88200));
}

TEST(WAVDecode, ReadsTheEncoderOutputBack)
{
    const std::vector<qint16> samples = {0, 1, -1, 32767, -32768, 1234};
    const auto decoded = WAV::decode(WAV::encode(samples, 44100));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->samples, samples);
    EXPECT_EQ(decoded->sampleRate, 44100);
    // An empty data chunk decodes to no samples and still keeps its rate.
    EXPECT_EQ(WAV::decode(WAV::encode({}, 16000)), (WAV::Decoded{{}, 16000}));
}

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    std::optional<std::vector<qint16>> samples;  // absent: refused
};

class WAVDecodeCases : public ::testing::TestWithParam<DecodeCase> {};

// An absent expectation means decode must return nothing; otherwise the samples must match
// exactly, at the 16000 Hz every case uses.
TEST_P(WAVDecodeCases, AcceptsOnlyMono16BitPcm)
{
    const auto decoded = WAV::decode(GetParam().bytes);
    if (!GetParam().samples) {
        EXPECT_FALSE(decoded);
        return;
    }
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->samples, *GetParam().samples);
    EXPECT_EQ(decoded->sampleRate, 16000);
}

// Stereo, 8-bit, format tag 3, zero rate, a missing data chunk, data before fmt, wrong magic and
// truncated input are all refused. A second fmt chunk replaces the first, so its stereo gets the
// file refused. An odd-sized chunk is skipped together with its pad byte, and a longer fmt body is
// read. A data size larger than what is present yields the three samples that are there, and a
// trailing odd byte is dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, WAVDecodeCases,
    ::testing::Values(
        DecodeCase{"Stereo", riff(chunk("fmt ", fmtBody(1, 2, 16000, 16)) + chunk("data", samples123)), {}},
        DecodeCase{"EightBit", riff(chunk("fmt ", fmtBody(1, 1, 16000, 8)) + chunk("data", samples123)), {}},
        DecodeCase{"FloatFormat", riff(chunk("fmt ", fmtBody(3, 1, 16000, 16)) + chunk("data", samples123)), {}},
        DecodeCase{"ZeroRate", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + chunk("data", samples123)), {}},
        DecodeCase{"NoDataChunk", riff(chunk("fmt ", fmtBody(1, 1, 16000, 16))), {}},
        DecodeCase{"DataBeforeFormat", riff(chunk("data", samples123) + chunk("fmt ", fmtBody(1, 1, 16000, 16))), {}},
        DecodeCase{"NotRiff", "RIFX" + riff(chunk("fmt ", fmtBody(1, 1, 16000, 16))).sliced(4), {}},
        DecodeCase{"NotWave", riff({}).first(8) + "AVI ", {}},
        DecodeCase{"ShorterThanRiffHeader", riff({}).first(11), {}},
        DecodeCase{"TruncatedChunkHeader", riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + "dat"), {}},
        DecodeCase{"LaterFormatChunkReplacesEarlier",
                   riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("fmt ", fmtBody(1, 2, 16000, 16))
                        + chunk("data", samples123)),
                   {}},
        DecodeCase{"OddChunkSkippedWithItsPadByte",
                   riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("LIST", "abc") + QByteArray(1, '\0')
                        + chunk("data", samples123)),
                   std::vector<qint16>{1, -2, 3}},
        DecodeCase{"ExtensibleSizeFormatChunk",
                   riff(chunk("fmt ", fmtBody(1, 1, 16000, 16) + u16(0)) + chunk("data", samples123)),
                   std::vector<qint16>{1, -2, 3}},
        DecodeCase{"DataClaimsMoreThanPresent",
                   riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("data", samples123, 1000)),
                   std::vector<qint16>{1, -2, 3}},
        DecodeCase{"TrailingOddByteIgnored",
                   riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("data", samples123 + "x")),
                   std::vector<qint16>{1, -2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WAVFloatSamples, DividesBy32768)
{
    const std::vector<qint16> samples = {0, 16384, -32768, 32767};
    // Each sample is divided by 32768, so −32768 maps to exactly −1 and 32767 to just under 1.
    EXPECT_EQ(WAV::floatSamples(samples), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
}
