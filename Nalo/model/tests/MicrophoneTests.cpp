#include "FakeMicrophone.h"
#include "OutputSilence.h"
#include "PrivateSoundServer.h"
#include "SystemMicrophone.h"
#include "TestApplication.h"
#include "TestTasks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FakeMicrophone, RequestsAnswerByStatus)
{
    FakeMicrophone undetermined(MicStatus::undetermined);
    EXPECT_TRUE(runToEnd(undetermined.request()));
    EXPECT_EQ(undetermined.status(), MicStatus::granted);

    FakeMicrophone granted(MicStatus::granted);
    EXPECT_TRUE(runToEnd(granted.request()));

    FakeMicrophone denied(MicStatus::denied);
    EXPECT_FALSE(runToEnd(denied.request()));
    EXPECT_EQ(denied.status(), MicStatus::denied);
}

TEST(SystemMicrophone, GrantedExactlyWhenThereIsAnInputDevice)
{
    EXPECT_EQ(SystemMicrophone::status(true), MicStatus::granted);
    EXPECT_EQ(SystemMicrophone::status(false), MicStatus::undetermined);
}

// Against a PulseAudio server of the test's own that starts after the program, goes, and
// comes back: its input is the computer's microphone while it runs.
TEST(SystemMicrophone, TheInputOfASoundServerThatStartsLaterOrComesBackIsAMicrophone)
{
    ensureTestApplication();
    PrivateSoundServer server;
    if (const QString why = server.unavailable(); !why.isEmpty())
        GTEST_SKIP() << "no private sound server can start here: " << why.toStdString();
    SystemMicrophone microphone;
    EXPECT_EQ(microphone.status(), MicStatus::undetermined);
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    EXPECT_EQ(microphone.status(), MicStatus::granted);
    server.kill();
    // The server's going reaches the program's connection on its own time.
    const QDeadlineTimer deadline(5000);
    while (microphone.status() != MicStatus::undetermined && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(microphone.status(), MicStatus::undetermined);
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    EXPECT_TRUE(runToEnd(microphone.request()));
}

TEST(MicStatus, RawValues)
{
    EXPECT_EQ(MicStatuses::fromRawValue(QStringLiteral("denied")), MicStatus::denied);
    EXPECT_EQ(MicStatuses::fromRawValue(QStringLiteral("restricted")), std::nullopt);
    EXPECT_EQ(MicStatuses::rawValue(MicStatus::undetermined), QStringLiteral("undetermined"));
}

TEST(OutputSilence, MuteOrAVeryLowVolume)
{
    struct Case {
        const char* name;
        bool hasOutput;
        std::optional<bool> muted;
        std::optional<double> volume;
        bool silent;
    };
    const Case cases[] = {
        {"muted at full volume", true, true, 1.0, true},
        {"volume 0.01", true, false, 0.01, true},
        {"volume 0.02", true, false, 0.02, false},
        {"volume 0", true, std::nullopt, 0.0, true},
        {"muted, volume unknown", true, true, std::nullopt, true},
        {"nothing readable", true, std::nullopt, std::nullopt, false},
        {"no default output", false, true, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutputSilence::silent(c.hasOutput, c.muted, c.volume), c.silent);
    }
}

// The threads of this process, the sound server's client threads among them.
qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

TEST(OutputSilence, MonitorsComeAndGoWithoutWaitingForTheServer)
{
    // A sound server that isn't there: each monitor answers "sound on" at once, and the
    // monitors that come and go share the process's one connection to the server, which
    // holds one thread.
    QTemporaryDir nowhere;
    ASSERT_TRUE(nowhere.isValid());
    const QByteArray savedServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + nowhere.filePath(QStringLiteral("no-server")).toLocal8Bit());
    const qsizetype before = threadCount();
    for (int i = 0; i < 2; ++i) {
        OutputSilence monitor;
        EXPECT_LE(threadCount(), before + 1);
        EXPECT_FALSE(monitor.isSilent());
    }
    EXPECT_LE(threadCount(), before + 1);
    EXPECT_FALSE(outputIsSilent());
    if (savedServer.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", savedServer);
}

}
