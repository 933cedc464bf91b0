/*
 * Checks how CourseAudio finds a recording's URL by name and speed, either in a course bundle
 * folder or under a folder URL. The fixture's touch creates empty files, along with their folders,
 * in a temporary directory.
 */
#include "CourseAudio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CourseAudioTest : public ::testing::Test {
protected:
    QString touch(const QString& relative)
    {
        const QString path = dir.filePath(relative);
        // Creates any missing parent folders, so nested paths such as Audio/hello.m4a can be made.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir dir;
};

}

TEST_F(CourseAudioTest, BundleLooksAtTheTopLevelFirstThenInAudio)
{
    const QString top = touch("hello.m4a");
    touch("Audio/hello.m4a");
    const QString slowOnly = touch("Audio/bye.slow.m4a");
    const QString twice = touch("Audio/odd.slow.slow.m4a");
    const CourseAudio audio(CourseBundle{dir.path()});

    EXPECT_EQ(audio.url("hello", AudioSpeed::natural), QUrl::fromLocalFile(top));
    // A slow request looks only for name.slow.m4a.
    EXPECT_EQ(audio.url("hello", AudioSpeed::slow), std::nullopt);  // never the natural file instead
    EXPECT_EQ(audio.url("bye", AudioSpeed::natural), std::nullopt);
    EXPECT_EQ(audio.url("bye", AudioSpeed::slow), QUrl::fromLocalFile(slowOnly));
    // The .slow suffix is added to the name as given, so odd.slow needs a file named
    // odd.slow.slow.m4a.
    EXPECT_EQ(audio.url("odd.slow", AudioSpeed::slow), QUrl::fromLocalFile(twice));
}

TEST_F(CourseAudioTest, BundleThatDoesNotExistHasNoRecordings)
{
    touch("hello.m4a");
    const CourseAudio audio(CourseBundle{dir.filePath("missing.bundle")});
    EXPECT_EQ(audio.url("hello", AudioSpeed::natural), std::nullopt);
}

TEST_F(CourseAudioTest, DirectoryGivesTheFolderUrlWithTheFileName)
{
    touch("voice/line-1.m4a");
    const QUrl folder = QUrl::fromLocalFile(dir.filePath("voice"));
    const CourseAudio audio(folder);
    // The URL is built from the folder URL's string, and it is given only for a file that exists.
    // line-2 has no file.
    EXPECT_EQ(audio.url("line-1", AudioSpeed::natural), QUrl(folder.toString() + "/line-1.m4a"));
    EXPECT_EQ(audio.url("line-1", AudioSpeed::slow), std::nullopt);
    EXPECT_EQ(audio.url("line-2", AudioSpeed::natural), std::nullopt);
    // Only folders on this computer.
    EXPECT_EQ(CourseAudio(QUrl("https://example.invalid/voice")).url("line-1", AudioSpeed::natural), std::nullopt);
}
