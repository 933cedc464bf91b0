#include "AudioSession.h"
#include "FakeAudioSink.h"
#include "InputDeviceWatch.h"
#include "MemoryUserDefaults.h"
#include "NaloApp.h"
#include "SingleInstance.h"
#include "StagingFolder.h"
#include "TestApplication.h"
#include "TestCourse.h"
#include "TestFiles.h"
#include "TestScheduler.h"

#include "SignalCounter.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

NaloApp::Places placesIn(const QTemporaryDir& dir)
{
    return {dir.path() + QStringLiteral("/config/amvi/defaults.json"),
            dir.path() + QStringLiteral("/data/Nalo/progress.json"), dir.path() + QStringLiteral("/run/NaloTakes")};
}

QStringList filesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

TEST(AppWindow, OpensOnTheOnboardingWithItsTitleSizeLimitsAndTheAppModel)
{
    QTemporaryDir dir;
    TestScheduler scheduler;
    AudioSession audio(scheduler);
    LaunchOptions options;
    options.mic = QStringLiteral("granted");
    NaloApp app(options, CourseBundle{testCourseFolder()}, placesIn(dir), scheduler, audio,
                std::make_shared<FakeAudioSink>(scheduler));
    QQmlApplicationEngine engine;
    QQuickWindow* window = app.show(engine);
    ASSERT_NE(window, nullptr);
    // A learner not yet onboarded starts on the onboarding, which titles the window.
    EXPECT_EQ(window->title(), QStringLiteral("Welcome to Amvi"));
    EXPECT_EQ(window->objectName(), QStringLiteral("main"));
    EXPECT_EQ(window->minimumSize(), QSize(900, 588));
    EXPECT_EQ(window->size(), QSize(1180, 780));
    EXPECT_TRUE(window->isVisible());

    auto* root = window->findChild<QQuickItem*>(QStringLiteral("root"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("app").value<AppModel*>(), &app.model());

    // The watch on the desktop's microphones waits for the first frame.
    EXPECT_EQ(InputDeviceWatch::of(app.model()), nullptr);
    EXPECT_TRUE(scheduler.pumpUntil([&] { return InputDeviceWatch::of(app.model()) != nullptr; }));
}

// What saves cut short by a kill left beside the progress, the settings and a staged
// update goes at the next start; the files themselves, what is not ours, and the new file
// of a save still being written stay.
TEST(AppStart, RemovesWhatInterruptedSavesLeftAndNothingElse)
{
    QTemporaryDir dir;
    const NaloApp::Places places = placesIn(dir);
    const QString progressFolder = QFileInfo(*places.progress).absolutePath();
    const QString settingsFolder = QFileInfo(places.defaults).absolutePath();
    const QString staging = StagingFolder::defaultPath();
    const QByteArray progress = R"({"completedLessons": ["cafe-1"], "days": [], "deck": {"cards": {}}, "openedUnits": []})";
    const QByteArray settings = R"({"nalo.onboarded": true})";
    writeFile(*places.progress, progress);
    writeFile(places.defaults, settings);
    const auto leftover = []() -> QString { return QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::WithoutBraces); };
    const QStringList left = {progressFolder + u'/' + leftover(), progressFolder + u'/' + leftover(),
                              settingsFolder + u'/' + leftover(), staging + u'/' + leftover()};
    for (const QString& path : left)
        writeFile(path, QByteArray(4096, 'x'));
    const QString live = progressFolder + u'/' + leftover();
    writeFile(live, "being written");
    const OwnedFolder::Fd writing(::open(QFile::encodeName(live).constData(), O_RDWR));
    ASSERT_EQ(::flock(writing.get(), LOCK_EX | LOCK_NB), 0);
    const QStringList kept = {progressFolder + QStringLiteral("/.partial-notes"), staging + QStringLiteral("/Amvi-1.0.deb")};
    for (const QString& path : kept)
        writeFile(path, "not a leftover");

    TestScheduler scheduler;
    AudioSession audio(scheduler);
    const NaloApp app(LaunchOptions{}, CourseBundle{testCourseFolder()}, places, scheduler, audio,
                      std::make_shared<FakeAudioSink>(scheduler));

    for (const QString& path : left)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept + QStringList{live})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(readFile(*places.progress), progress);
    // The start adds its own keys to the settings (the install's id); the learner's stay.
    EXPECT_TRUE(QJsonDocument::fromJson(readFile(places.defaults)).object().value(u"nalo.onboarded").toBool());
}

TEST(AppStart, AMissingCourseStopsTheProgramWithItsMessageAndWritesNothing)
{
    // The child is forked after the folder exists, so it would write into this folder.
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/empty-bundle"));
    EXPECT_EXIT(
        {
            TestScheduler scheduler;
            AudioSession audio(scheduler);
            NaloApp app(LaunchOptions{}, CourseBundle{dir.path() + QStringLiteral("/empty-bundle")}, placesIn(dir),
                        scheduler, audio, std::make_shared<FakeAudioSink>(scheduler));
        },
        ::testing::ExitedWithCode(1),
        "^The bundled course is missing or could not be read: /.*/empty-bundle/course\\.json: missing\n$");
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

// Every file and folder under `folder`, hidden ones included.
QStringList entriesIn(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    entries.sort();
    return entries;
}

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) return false;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// A process environment with a fresh home and base folders (private, empty) in `fresh`.
QProcessEnvironment freshHome(const QTemporaryDir& fresh)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto folder = [&](const char* variable, const char* name) {
        const QString path = fresh.filePath(QString::fromLatin1(name));
        QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QString::fromLatin1(variable), path);
    };
    folder("HOME", "home");
    folder("XDG_CONFIG_HOME", "config");
    folder("XDG_DATA_HOME", "data");
    folder("XDG_CACHE_HOME", "cache");
    folder("XDG_STATE_HOME", "state");
    folder("XDG_RUNTIME_DIR", "run");
    folder("TMPDIR", "tmp");
    return environment;
}

// The program itself, started on a first run in a fresh home with a damaged unit file
// in its course: it stops with the message naming that file, and the home, the
// runtime and the temporary folders stay as empty as they were.
TEST(AppStart, ADamagedCourseStopsTheProgramBeforeItMakesAnything)
{
    const QString built = QCoreApplication::applicationDirPath();
    const QString program = built + QStringLiteral("/amvi");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "the program is built beside the tests";

    // The course is looked up beside the program: a link to it (same file system) in a
    // folder of its own, with a damaged copy of the course.
    QTemporaryDir place(built + QStringLiteral("/start-XXXXXX"));
    ASSERT_TRUE(place.isValid());
    const QString started = place.filePath(QStringLiteral("amvi"));
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(started).constData()) != 0)
        ASSERT_TRUE(QFile::copy(program, started));
    const QString bundle = place.filePath(QStringLiteral("NaloKit_NaloCourse.bundle"));
    ASSERT_TRUE(copyFolder(built + QStringLiteral("/NaloKit_NaloCourse.bundle"), bundle));
    const QStringList units =
        QDir(bundle + QStringLiteral("/units")).entryList({QStringLiteral("unit-*.json")}, QDir::Files, QDir::Name);
    ASSERT_GE(units.size(), 2);
    const QString damaged = units.at(1);
    {
        QFile unit(bundle + QStringLiteral("/units/") + damaged);
        ASSERT_TRUE(unit.open(QIODevice::WriteOnly | QIODevice::Truncate));
        unit.write("{\"unit\": ");
    }

    QTemporaryDir fresh;
    ASSERT_TRUE(fresh.isValid());
    const QProcessEnvironment environment = freshHome(fresh);
    const QStringList before = entriesIn(fresh.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(fresh.filePath(QStringLiteral("home")));
    process.start(started, {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString message = QString::fromUtf8(process.readAllStandardError());
    const QString expected =
        QStringLiteral("The bundled course is missing or could not be read: ") + damaged + QStringLiteral(": ");
    EXPECT_TRUE(message.startsWith(expected)) << message.toStdString();
    EXPECT_EQ(entriesIn(fresh.path()).join(u'\n').toStdString(), before.join(u'\n').toStdString());
}

TEST(AppStart, TheFatalMessageNamesTheError)
{
    const CourseLoader::Error missing =
        CourseLoader::Refusal{CourseLoader::LoadError::missing, QStringLiteral("/b/course.json"), {}};
    EXPECT_EQ(NaloApp::courseFailureMessage(missing),
              QStringLiteral("The bundled course is missing or could not be read: /b/course.json: missing"));
}

TEST(AppStart, StandardPlacesFollowTheUsersFolders)
{
    QTemporaryDir dir;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path() + QStringLiteral("/run"));
    const auto places = NaloApp::standardPlaces(environment);
    EXPECT_EQ(places.defaults, dir.path() + QStringLiteral("/config/amvi/defaults.json"));
    EXPECT_EQ(places.progress, dir.path() + QStringLiteral("/data/Nalo/progress.json"));
    EXPECT_EQ(places.takes, dir.path() + QStringLiteral("/run/NaloTakes"));
}

TEST(SingleInstance, ASecondStartAsksTheFirstToComeForward)
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::acquired);
    SignalCounter forward(&first, &SingleInstance::comeForwardRequested);

    {
        SingleInstance second(dir.path());
        EXPECT_EQ(second.acquire(), SingleInstance::Outcome::heldByAnother);
        EXPECT_TRUE(second.askRunningToComeForward());
    }
    EXPECT_TRUE(forward.wait(5000));
    EXPECT_EQ(forward.count(), 1);
}

TEST(SingleInstance, TheLockIsFreeAgainOnceTheFirstHasGone)
{
    QTemporaryDir dir;
    {
        SingleInstance first(dir.path());
        ASSERT_EQ(first.acquire(), SingleInstance::Outcome::acquired);
    }
    SingleInstance next(dir.path());
    EXPECT_EQ(next.acquire(), SingleInstance::Outcome::acquired);
    SingleInstance later(dir.path());
    EXPECT_EQ(later.acquire(), SingleInstance::Outcome::heldByAnother);
}

// Lock files that no live process holds, as a crash, a copied home, a restored backup
// or a hand may leave them: each is taken over, and then holds off the next start.
struct LeftLock {
    const char* name;
    void (*plant)(const QString& lock, const QString& elsewhere);
};

const LeftLock leftLocks[] = {
    {"empty", [](const QString& lock, const QString&) { writeFile(lock, {}); }},
    {"unreadable",
     [](const QString& lock, const QString&) {
         writeFile(lock, "1\namvi\nhere\n");
         ::chmod(QFile::encodeName(lock).constData(), 0);
     }},
    {"namingAnotherComputer",
     [](const QString& lock, const QString&) { writeFile(lock, "4242\namvi\nsome-other-computer\n"); }},
    {"namingAProcessThatIsGone",
     [](const QString& lock, const QString&) {
         writeFile(lock, "2147483646\namvi\n" + QSysInfo::machineHostName().toUtf8() + '\n');
     }},
    {"aLinkToAFile",
     [](const QString& lock, const QString& elsewhere) {
         writeFile(elsewhere, "not a lock");
         QFile::link(elsewhere, lock);
     }},
    {"aLinkToNothing", [](const QString& lock, const QString& elsewhere) { QFile::link(elsewhere, lock); }},
};

class LeftLockFile : public ::testing::TestWithParam<LeftLock> {};

TEST_P(LeftLockFile, IsTakenOverAndThenHoldsOffTheNextStart)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    SingleInstance first(dir.filePath(QStringLiteral("run")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("run"))));
    GetParam().plant(first.lockPath(), elsewhere);
    const QByteArray elsewhereBefore = readFile(elsewhere);

    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::acquired);
    const QFileInfo lock(first.lockPath());
    EXPECT_FALSE(lock.isSymLink());
    EXPECT_TRUE(lock.isFile());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(first.lockPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readFile(elsewhere), elsewhereBefore) << "what a link led to is left alone";
    SingleInstance second(dir.filePath(QStringLiteral("run")));
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::heldByAnother);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeftLockFile, ::testing::ValuesIn(leftLocks),
                         [](const auto& info) { return std::string(info.param.name); });

// The program started while another holds the lock: it never leaves without a word.
struct SecondStart {
    const char* name;
    bool answers;  // the running program listens for later starts
    int exitCode;
};

class ASecondStart : public ::testing::TestWithParam<SecondStart> {};

TEST_P(ASecondStart, BringsTheRunningWindowForwardOrSaysItCant)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/amvi");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "the program is built beside the tests";
    QTemporaryDir fresh;
    const QProcessEnvironment environment = freshHome(fresh);
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));

    SingleInstance running(runtime);
    OwnedFolder::Fd heldOnly;
    if (GetParam().answers) {
        ASSERT_EQ(running.acquire(), SingleInstance::Outcome::acquired);
    } else {
        // A running program whose socket is gone: only its lock is there.
        heldOnly = OwnedFolder::Fd(::open(QFile::encodeName(running.lockPath()).constData(), O_RDWR | O_CREAT, 0600));
        ASSERT_EQ(::flock(heldOnly.get(), LOCK_EX | LOCK_NB), 0);
    }
    SignalCounter forward(&running, &SingleInstance::comeForwardRequested);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(environment.value(QStringLiteral("HOME")));
    process.start(program, {});
    if (GetParam().answers) EXPECT_TRUE(forward.wait(30000));
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), GetParam().exitCode);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()).trimmed(),
              NaloApp::secondStartMessage(GetParam().answers));
    EXPECT_EQ(forward.count(), GetParam().answers ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ASecondStart,
                         ::testing::Values(SecondStart{"withTheFirstListening", true, 0},
                                           SecondStart{"withTheFirstOutOfReach", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SingleInstance, AFolderWithoutRoomForALockIsNoOtherProcess)
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstance instance(dir.path() + QStringLiteral("/file/inside"));
    EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::unavailable);
}

TEST(SingleInstance, WithoutARuntimeFolderThereIsNoLock)
{
    SingleInstance instance{QString()};
    EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::unavailable);
    EXPECT_FALSE(QFileInfo::exists(instance.lockPath()));
}

}
