/*
 * Tests SoundPalette, which makes click and chime samples, writes each as a WAV file into a folder
 * the first time it is needed, registers that file with a SoundService, and then plays it by the
 * returned id. A fake service records every registration and play, and it can refuse
 * registrations. Each test gets a fresh temporary folder and fake service. The tests cover muting,
 * file contents and folder permissions, reuse of ids across palettes, keeping an existing file,
 * retry after a refused registration, and refusal of folders that are links or files.
 */
#include "SoundPalette.h"

#include "AudioTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using namespace AudioTestSupport;

namespace {

// Records what the palette registers and plays; can refuse registrations.
class FakeSoundService : public SoundService {
public:
    // The path is recorded before the refuse check, so refused calls still count. Ids are 100 plus
    // the number of calls so far, so after one refusal the next successful id is 102.
    std::optional<SoundId> createSound(const QString& path) override
    {
        created.append(path);
        if (refuse) return std::nullopt;
        return SoundId(100 + created.size());
    }
    void play(SoundId id) override { played.push_back(id); }

    bool refuse = false;
    QStringList created;
    std::vector<SoundId> played;
};

class SoundPaletteTest : public ::testing::Test {
protected:
    QString folder(const QString& name = QStringLiteral("NaloSounds")) const { return dir.filePath(name); }

    // A failed open or decode records a test failure but returns an empty Decoded, so later size
    // checks report the problem instead of crashing.
    static WAV::Decoded readWav(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const auto decoded = WAV::decode(file.readAll());
        EXPECT_TRUE(decoded);
        return decoded.value_or(WAV::Decoded{});
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeSoundService> service = std::make_shared<FakeSoundService>();
};

}

TEST_F(SoundPaletteTest, MutedPlaysAndWritesNothing)
{
    // With the first argument true, the palette creates no folder and never touches the service.
    SoundPalette palette(true, folder(), service);
    palette.playClick();
    palette.playChime();
    EXPECT_FALSE(palette.madeSound());
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(service->created.isEmpty());
    EXPECT_TRUE(service->played.empty());
}

TEST_F(SoundPaletteTest, FirstPlayWritesTheSoundFileIntoAPrivateFolder)
{
    SoundPalette palette(false, folder("cache/NaloSounds"), service);
    palette.playClick();
    EXPECT_TRUE(palette.madeSound());
    const QString click = folder("cache/NaloSounds/click.wav");
    EXPECT_EQ(service->created, QStringList{click});
    EXPECT_EQ(service->played, std::vector<SoundService::SoundId>{101});
    // 2425 samples of 2 bytes each plus the 44-byte PCM header make 4894 bytes. The chime's 37485
    // samples give 75014 bytes the same way.
    EXPECT_EQ(QFileInfo(click).size(), 4894);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder("cache/NaloSounds")).constData(), &info), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Only the sound actually played is written; the chime file stays absent.
    EXPECT_FALSE(QFileInfo::exists(folder("cache/NaloSounds/chime.wav")));

    // Later plays reuse the registered id without touching the file.
    palette.playClick();
    EXPECT_EQ(service->created.size(), 1);
    EXPECT_EQ(service->played, (std::vector<SoundService::SoundId>{101, 101}));
}

TEST_F(SoundPaletteTest, SoundFilesHoldTheSynthesisedSamples)
{
    struct Case {
        SoundPalette::Sound sound;
        size_t count;
        qint64 bytes;
        std::vector<qint16> first;
        qint16 lowest;
        qint16 highest;
    };
    // Expected samples, minimum and maximum are checked to within 1, which leaves room for
    // rounding in the synthesis.
    const Case cases[] = {
        {SoundPalette::Sound::click, 2425, 4894, {0, 58, 209}, -3875, 6134},
        {SoundPalette::Sound::chime, 37485, 75014, {0, 1, 4}, -4534, 4337},
    };
    SoundPalette palette(false, folder(), service);
    for (const Case& c : cases) {
        SCOPED_TRACE(SoundPalette::name(c.sound).toStdString());
        const auto file = palette.soundFile(c.sound);
        ASSERT_TRUE(file);
        EXPECT_EQ(*file, folder() + u'/' + SoundPalette::name(c.sound) + u".wav");
        EXPECT_EQ(QFileInfo(*file).size(), c.bytes);
        const auto wav = readWav(*file);
        EXPECT_EQ(wav.sampleRate, 44100);
        ASSERT_EQ(wav.samples.size(), c.count);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_NEAR(wav.samples[i], c.first[i], 1);
        const auto [low, high] = std::minmax_element(wav.samples.begin(), wav.samples.end());
        EXPECT_NEAR(*low, c.lowest, 1);
        EXPECT_NEAR(*high, c.highest, 1);
    }
    const auto click = readWav(folder() + u"/click.wav").samples;
    // The click's peak is sample 45, about 1 ms in at 44100 Hz.
    EXPECT_EQ(std::max_element(click.begin(), click.end()) - click.begin(), 45);
}

TEST_F(SoundPaletteTest, ChimeIsTwoNotesTheSecondLater)
{
    const auto chime = SoundPalette::chimeSamples();
    // Before 160 ms only the 659.25 Hz note sounds.
    const std::vector<float> firstNote(chime.begin() + 882, chime.begin() + 6615);
    EXPECT_NEAR(frequency(firstNote, 44100), 659.25, 10);
    EXPECT_EQ(SoundPalette::chimeNotes, (std::array<double, 2>{659.25, 880}));
}

TEST_F(SoundPaletteTest, SecondPaletteReusesTheRegisteredSound)
{
    // Both palettes share one service, so the second plays id 101 without writing or registering a
    // file of its own.
    SoundPalette first(false, folder("one"), service);
    first.playClick();
    SoundPalette second(false, folder("two"), service);
    second.playClick();
    EXPECT_TRUE(second.madeSound());
    EXPECT_EQ(service->played, (std::vector<SoundService::SoundId>{101, 101}));
    EXPECT_FALSE(QFileInfo::exists(folder("two")));
}

TEST_F(SoundPaletteTest, ExistingFileIsUsedUnchanged)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Ten samples of value 7 at 8000 Hz differ from the synthesised click, so unchanged bytes show
    // the file was not rewritten.
    const QByteArray other = WAV::encode(std::vector<qint16>(10, 7), 8000);
    ASSERT_TRUE(writeFile(folder() + u"/click.wav", other));
    SoundPalette palette(false, folder(), service);
    palette.playClick();
    QFile file(folder() + u"/click.wav");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), other);
    EXPECT_EQ(service->created, QStringList{folder() + u"/click.wav"});
}

TEST_F(SoundPaletteTest, RefusedRegistrationIsRetriedOnTheNextPlay)
{
    service->refuse = true;
    SoundPalette palette(false, folder(), service);
    palette.playChime();
    EXPECT_FALSE(palette.madeSound());
    EXPECT_TRUE(service->played.empty());

    // A refused registration is not remembered as a failure: the path is offered again, so two
    // registrations are recorded but only one play.
    service->refuse = false;
    palette.playChime();
    EXPECT_TRUE(palette.madeSound());
    EXPECT_EQ(service->created.size(), 2);
    EXPECT_EQ(service->played.size(), 1u);
}

TEST_F(SoundPaletteTest, FolderThatIsALinkIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(folder("elsewhere")));
    // The folder path is made a symbolic link to another folder, and nothing may be written
    // through it.
    ASSERT_TRUE(QFile::link(folder("elsewhere"), folder()));
    SoundPalette palette(false, folder(), service);
    palette.playClick();
    EXPECT_FALSE(palette.madeSound());
    EXPECT_TRUE(service->created.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder("elsewhere/click.wav")));
    EXPECT_FALSE(palette.soundFile(SoundPalette::Sound::click));
    // A trailing slash doesn't get around it.
    EXPECT_FALSE(SoundPalette(false, folder() + u'/', service).soundFile(SoundPalette::Sound::click));
}

TEST_F(SoundPaletteTest, FolderThatIsAFileFailsSilently)
{
    // A regular file sits where the folder should be.
    ASSERT_TRUE(writeFile(folder(), "not a folder"));
    SoundPalette palette(false, folder(), service);
    palette.playClick();
    EXPECT_FALSE(palette.madeSound());
    EXPECT_FALSE(palette.soundFile(SoundPalette::Sound::click));
}

TEST(SoundPalettePcm16, ScalesClampsAndTruncates)
{
    const std::vector<float> values = {1.0f, -1.0f, 2.0f, -2.0f, 0.00002f, -0.00002f, 0.5f, 0};
    // Values are scaled by 32767, clamped to plus or minus 1, and truncated toward zero. So 0.5
    // gives 16383.5 and then 16383, 0.00002 gives about 0.66 and then 0, and -2 gives -32767
    // rather than -32768.
    EXPECT_EQ(SoundPalette::pcm16(values), (std::vector<qint16>{32767, -32767, 32767, -32767, 0, 0, 16383, 0}));
}

TEST(SoundPaletteNames, NamesGainsAndCacheFolder)
{
    EXPECT_EQ(SoundPalette::name(SoundPalette::Sound::click), "click");
    EXPECT_EQ(SoundPalette::name(SoundPalette::Sound::chime), "chime");
    EXPECT_EQ(SoundPalette::gain(SoundPalette::Sound::click), 0.55f);
    EXPECT_EQ(SoundPalette::gain(SoundPalette::Sound::chime), 0.5f);
    EXPECT_TRUE(SoundPalette::cacheDirectory().endsWith(u"/NaloSounds"));
}
