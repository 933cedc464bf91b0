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
#include <QLocalServer>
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
#include <pwd.h>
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

// A start that could take no lock can't tell whether another program is saving the
// learner's files: it reads them, keeps every change in memory, writes neither (nor
// clears what the other's saves have under way), and says so in the window.
TEST(AppStart, WithSavingOffTheLearnersFilesAreReadAndNeverWritten)
{
    QTemporaryDir dir;
    NaloApp::Places places = placesIn(dir);
    places.saves = false;
    const QByteArray progress = R"({"completedLessons": ["l1a"], "days": [], "deck": {"cards": {}}, "openedUnits": []})";
    const QByteArray settings = R"({"nalo.onboarded": true})";
    writeFile(*places.progress, progress);
    writeFile(places.defaults, settings);
    const QString leftover = QFileInfo(*places.progress).absolutePath() + QStringLiteral("/.partial-")
                             + QUuid::createUuid().toString(QUuid::WithoutBraces);
    writeFile(leftover, "another program's save");

    TestScheduler scheduler;
    AudioSession audio(scheduler);
    NaloApp app(LaunchOptions{}, CourseBundle{testCourseFolder()}, places, scheduler, audio,
                std::make_shared<FakeAudioSink>(scheduler));
    AppModel& model = app.model();
    EXPECT_TRUE(model.onboarded());
    EXPECT_TRUE(model.progress().completedLessons.contains(QStringLiteral("l1a")));
    EXPECT_TRUE(model.progressSaveFailed());
    EXPECT_TRUE(model.settingsSaveFailed());
    EXPECT_EQ(model.saveNotice(), QStringLiteral("Your progress can\u2019t be saved right now."));

    LearnerProgress more = model.progress();
    more.completedLessons.insert(QStringLiteral("l1b"));
    model.setProgress(more);
    model.setShowRomaji(false);
    EXPECT_EQ(model.progress(), more);
    EXPECT_FALSE(model.showRomaji());
    EXPECT_EQ(readFile(*places.progress), progress);
    EXPECT_EQ(readFile(places.defaults), settings);
    EXPECT_TRUE(QFileInfo::exists(leftover));
    EXPECT_EQ(filesIn(QFileInfo(places.defaults).absolutePath()), QStringList{places.defaults});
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
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(started).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(program, started));
    }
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

// The running program answers once its window has come forward; a later start reads
// the answer (virtual time: the wait for a silent one takes none).
struct Peer {
    const char* name;
    enum class Kind { answering, silent, gone } kind;
    SingleInstance::Answer answer;
};

class ComeForward : public ::testing::TestWithParam<Peer> {};

TEST_P(ComeForward, TheLaterStartHearsWhatTheRunningOneDid)
{
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(run));
    SingleInstance running(run, QString());
    SignalCounter forward(&running, &SingleInstance::comeForwardRequested);
    // A stopped or hung program: the system takes the connection and the request for it,
    // and nothing reads them.
    QLocalServer silent;
    if (GetParam().kind == Peer::Kind::answering) { ASSERT_EQ(running.acquire(), SingleInstance::Outcome::acquired); }
    if (GetParam().kind == Peer::Kind::silent) { ASSERT_TRUE(silent.listen(running.socketPath())); }

    TestScheduler clock;
    const SingleInstance later(run, QString());
    const Task<SingleInstance::Answer> asked = startTask(clock, later.askRunningToComeForward(clock));
    if (GetParam().kind == Peer::Kind::silent) {
        ASSERT_TRUE(clock.pumpUntil([&] { return silent.hasPendingConnections(); }));
        clock.advance(SingleInstance::answerTime - std::chrono::milliseconds(1));
        EXPECT_FALSE(asked.isFinished()) << "a start waits its time for the answer";
        clock.advance(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(clock.pumpUntil([&] { return asked.isFinished(); }));
    EXPECT_EQ(asked.result(), GetParam().answer);
    EXPECT_EQ(forward.count(), GetParam().kind == Peer::Kind::answering ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Peers, ComeForward,
                         ::testing::Values(Peer{"answering", Peer::Kind::answering, SingleInstance::Answer::cameForward},
                                           Peer{"silent", Peer::Kind::silent, SingleInstance::Answer::notAnswering},
                                           Peer{"gone", Peer::Kind::gone, SingleInstance::Answer::unreachable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SingleInstance, TheLockIsFreeAgainOnceTheFirstHasGone)
{
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    const QString data = dir.filePath(QStringLiteral("data/Nalo"));
    {
        SingleInstance first(run, data);
        ASSERT_EQ(first.acquire(), SingleInstance::Outcome::acquired);
    }
    SingleInstance next(run, data);
    EXPECT_EQ(next.acquire(), SingleInstance::Outcome::acquired);
    SingleInstance later(run, data);
    EXPECT_EQ(later.acquire(), SingleInstance::Outcome::heldByAnother);
}

// Lock files in the runtime folder that no live process holds, as a crash, a copied home,
// a restored backup or a hand may leave them: each is taken over, and then holds off the
// next start on its own (no data folder here). What stood there is never written into.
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
    {"aSecondNameOfAFile",
     [](const QString& lock, const QString& elsewhere) {
         writeFile(elsewhere, "My thesis draft, chapter 1");
         ::chmod(QFile::encodeName(elsewhere).constData(), 0644);
         ::link(QFile::encodeName(elsewhere).constData(), QFile::encodeName(lock).constData());
     }},
    {"aPipe", [](const QString& lock, const QString&) { ::mkfifo(QFile::encodeName(lock).constData(), 0600); }},
};

class LeftLockFile : public ::testing::TestWithParam<LeftLock> {};

TEST_P(LeftLockFile, IsTakenOverAndThenHoldsOffTheNextStart)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    SingleInstance first(dir.filePath(QStringLiteral("run")), QString());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("run"))));
    GetParam().plant(first.lockPath(), elsewhere);
    const QByteArray elsewhereBefore = readFile(elsewhere);
    struct stat before {};
    const bool elsewhereIs = ::lstat(QFile::encodeName(elsewhere).constData(), &before) == 0;

    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::acquired);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(first.lockPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u) << "the lock is a file of its own";
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readFile(first.lockPath()).split('\n').value(0), QByteArray::number(qint64(::getpid())));
    EXPECT_EQ(readFile(elsewhere), elsewhereBefore) << "what a link led to is left alone";
    struct stat after {};
    if (elsewhereIs) {
        ASSERT_EQ(::lstat(QFile::encodeName(elsewhere).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    SingleInstance second(dir.filePath(QStringLiteral("run")), QString());
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::heldByAnother);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeftLockFile, ::testing::ValuesIn(leftLocks),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever becomes of the runtime folder's lock, the lock on the progress file's folder
// keeps a second program off the learner's progress; the first one's socket stays its own.
struct RuntimeFolders {
    const char* name;
    const char* first;  // the runtime folder of each start, under the test's folder; none when empty
    const char* second;
    void (*before)(const SingleInstance& first);  // done to the runtime folder before the first start
    void (*after)(const SingleInstance& first);   // and while it runs
};

void leftAlone(const SingleInstance&) {}

const RuntimeFolders runtimeFolders[] = {
    {"none", "", "", leftAlone, leftAlone},
    // A relative $XDG_RUNTIME_DIR, taken from two different current folders.
    {"twoDifferent", "one/run", "two/run", leftAlone, leftAlone},
    {"aFolderAtTheLock", "run", "run",
     [](const SingleInstance& first) { QDir().mkpath(first.lockPath() + QStringLiteral("/inside")); }, leftAlone},
    {"theLockFileDeleted", "run", "run", leftAlone,
     [](const SingleInstance& first) { QFile::remove(first.lockPath()); }},
};

class DataFolderLock : public ::testing::TestWithParam<RuntimeFolders> {};

TEST_P(DataFolderLock, HoldsOffASecondProgram)
{
    QTemporaryDir dir;
    const auto folder = [&](const char* name) { return *name ? dir.filePath(QString::fromUtf8(name)) : QString(); };
    const QString data = dir.filePath(QStringLiteral("data/Nalo"));
    SingleInstance first(folder(GetParam().first), data);
    GetParam().before(first);
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::acquired);
    GetParam().after(first);

    SingleInstance second(folder(GetParam().second), data);
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::heldByAnother);
    SingleInstance third(folder(GetParam().second), data);
    EXPECT_EQ(third.acquire(), SingleInstance::Outcome::heldByAnother);

    if (*GetParam().first && qstrcmp(GetParam().first, GetParam().second) == 0) {
        TestScheduler clock;
        const Task<SingleInstance::Answer> asked = startTask(clock, third.askRunningToComeForward(clock));
        ASSERT_TRUE(clock.pumpUntil([&] { return asked.isFinished(); }));
        EXPECT_EQ(asked.result(), SingleInstance::Answer::cameForward) << "the first one's socket is still there";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataFolderLock, ::testing::ValuesIn(runtimeFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a data folder the runtime folder's lock is the only one: losing its name under
// a running program must not let the next start in, nor cost the first its socket.
TEST(SingleInstance, ARuntimeLockDeletedUnderItsHolderStillHoldsOffTheNextStart)
{
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    SingleInstance first(run, QString());
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::acquired);
    ASSERT_TRUE(QFile::remove(first.lockPath()));

    SingleInstance second(run, QString());
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::heldByAnother);
    SingleInstance third(run, QString());
    EXPECT_EQ(third.acquire(), SingleInstance::Outcome::heldByAnother);
    TestScheduler clock;
    const Task<SingleInstance::Answer> asked = startTask(clock, third.askRunningToComeForward(clock));
    ASSERT_TRUE(clock.pumpUntil([&] { return asked.isFinished(); }));
    EXPECT_EQ(asked.result(), SingleInstance::Answer::cameForward);
}

// The lock's text in the data folder is for a person who looks; a file that has the name
// there (another name of someone's file) is replaced, never written into.
TEST(SingleInstance, TheDataFolderLockTextNeverWritesIntoAFileThatIsThere)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    writeFile(elsewhere, "My thesis draft, chapter 1");
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0644), 0);
    SingleInstance first(QString(), dir.filePath(QStringLiteral("data/Nalo")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data/Nalo"))));
    ASSERT_EQ(::link(QFile::encodeName(elsewhere).constData(), QFile::encodeName(first.dataLockPath()).constData()), 0);

    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::acquired);
    EXPECT_EQ(readFile(elsewhere), "My thesis draft, chapter 1");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(readFile(first.dataLockPath()),
              QByteArray::number(qint64(::getpid())) + "\namvi\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    ASSERT_EQ(::stat(QFile::encodeName(first.dataLockPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// The last line a process printed: Qt may warn before (about a runtime folder, say).
QString lastLine(QProcess& process)
{
    return QString::fromUtf8(process.readAllStandardError()).trimmed().split(u'\n').constLast();
}

// The program started while another holds the lock: it never leaves without a word.
struct SecondStart {
    const char* name;
    enum class First { listening, outOfReach, notAnswering } first;
    SingleInstance::Answer answer;
    int exitCode;
    // $XDG_RUNTIME_DIR relative to the folder the program starts in, which is ignored:
    // both ends use Qt's private fallback under the temporary folder.
    bool relativeRuntime = false;
};

class ASecondStart : public ::testing::TestWithParam<SecondStart> {};

TEST_P(ASecondStart, BringsTheRunningWindowForwardOrSaysItCant)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/amvi");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "the program is built beside the tests";
    QTemporaryDir fresh;
    QProcessEnvironment environment = freshHome(fresh);
    QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (GetParam().relativeRuntime) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("run"));
        runtime = environment.value(QStringLiteral("TMPDIR")) + QStringLiteral("/runtime-")
                  + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    }
    const QString data = environment.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/Nalo");
    const SecondStart::First first = GetParam().first;

    SingleInstance running(runtime, data);
    // A running program whose socket is gone: only its runtime lock is there.
    OwnedFolder::Fd heldOnly;
    // A stopped or hung program: it holds the data folder's lock, and its socket takes
    // the request but nothing reads it.
    SingleInstance stopped(QString(), data);
    QLocalServer silent;
    if (first == SecondStart::First::listening) {
        ASSERT_EQ(running.acquire(), SingleInstance::Outcome::acquired);
    } else if (first == SecondStart::First::outOfReach) {
        heldOnly = OwnedFolder::Fd(::open(QFile::encodeName(running.lockPath()).constData(), O_RDWR | O_CREAT, 0600));
        ASSERT_EQ(::flock(heldOnly.get(), LOCK_EX | LOCK_NB), 0);
    } else {
        ASSERT_EQ(stopped.acquire(), SingleInstance::Outcome::acquired);
        ASSERT_TRUE(silent.listen(running.socketPath()));
    }
    SignalCounter forward(&running, &SingleInstance::comeForwardRequested);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(environment.value(QStringLiteral("HOME")));
    process.start(program, {});
    if (first == SecondStart::First::listening) { EXPECT_TRUE(forward.wait(30000)); }
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), GetParam().exitCode);
    EXPECT_EQ(lastLine(process), NaloApp::secondStartMessage(GetParam().answer));
    EXPECT_EQ(forward.count(), first == SecondStart::First::listening ? 1 : 0);
    EXPECT_EQ(QDir(environment.value(QStringLiteral("HOME"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{})
        << "nothing is made in the folder the program started in";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ASecondStart,
    ::testing::Values(
        SecondStart{"withTheFirstListening", SecondStart::First::listening, SingleInstance::Answer::cameForward, 0},
        SecondStart{"withTheFirstOutOfReach", SecondStart::First::outOfReach, SingleInstance::Answer::unreachable, 1},
        SecondStart{"withTheFirstNotAnswering", SecondStart::First::notAnswering,
                    SingleInstance::Answer::notAnswering, 1},
        SecondStart{"withARelativeRuntimeFolder", SecondStart::First::listening, SingleInstance::Answer::cameForward,
                    0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleInstance, AFolderWithoutRoomForALockIsNoOtherProcess)
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstance instance(dir.path() + QStringLiteral("/file/inside"), dir.path() + QStringLiteral("/file/data"));
    EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::unavailable);
}

TEST(SingleInstance, WithoutEitherFolderThereIsNoLock)
{
    SingleInstance instance{QString(), QString()};
    EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::unavailable);
    EXPECT_FALSE(QFileInfo::exists(instance.lockPath()));
}

}
