/*
 * Tests how AppModel starts and behaves. The Start fixture builds each model on the test course,
 * with every file under a temporary folder, the defaults in memory, a hand-driven scheduler and a
 * clock the test controls. Launch options and stored values set before start() decide what the
 * model picks up, and each test then checks one behaviour through the model's public calls and
 * through the files and defaults it leaves behind. A few plain tests cover static helpers: peak
 * counts and whether update checks may run.
 */
#include "AppModel.h"
#include "AppServices.h"
#include "AudioMix.h"
#include "FakeAudioSink.h"
#include "FakeMicrophone.h"
#include "FakeRecognizer.h"
#include "FileUserDefaults.h"
#include "LoopbackRelay.h"
#include "MemoryUserDefaults.h"
#include "ServerRecognizer.h"
#include "SystemMicrophone.h"
#include "Task.h"
#include "TestApplication.h"
#include "TestCourse.h"
#include "TestFiles.h"
#include "TestScheduler.h"
#include "WAV.h"

#include "SignalCounter.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A start of the app model on the test course, with every file in a temporary folder
// and the user defaults in memory.
class Start : public ::testing::Test {
protected:
    // Every path below lives in this folder, which is removed when the fixture ends, so no test
    // touches the user's own files.
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    // Nothing runs by itself: tests advance or pump the scheduler so that timers and tasks get
    // their turn.
    TestScheduler scheduler;
    AudioSession audio{scheduler};
    // Held as a shared pointer so the model's player and the test can use the same fake sink.
    std::shared_ptr<FakeAudioSink> output = std::make_shared<FakeAudioSink>(scheduler);
    // The clock lambda in start() reads this field on every call, so a test moves time by
    // assigning a new value to it.
    Date clock{700000000};
    // Starts scripted; tests that want the live recognizer and microphone reset it to
    // LaunchOptions{} before start().
    LaunchOptions options = scripted();
    // Tests may change or clear this before start(); each model reads the value current at its own
    // start.
    QString progressPath = dir.path() + QStringLiteral("/data/Nalo/progress.json");

    // A microphone that needs no audio system.
    static LaunchOptions scripted()
    {
        LaunchOptions options;
        options.mic = QStringLiteral("granted");
        return options;
    }
    // Takes and share files sit under run/, and first words sit beside the progress file under
    // data/Nalo; tests compare these paths with what the model reports.
    QString takeFolder() const { return dir.path() + QStringLiteral("/run/NaloTakes"); }
    QString shareRoot() const { return dir.path() + QStringLiteral("/run/NaloShare-NaloTakes"); }
    QString firstWordsFolder() const { return dir.path() + QStringLiteral("/data/Nalo/First words"); }
    QString audioFolder() const { return dir.path() + QStringLiteral("/audio"); }

    std::unique_ptr<AppModel> start() { return start(defaults); }
    // Each call builds a new model from the fields as they are now, so a change to options or
    // progressPath affects only later starts.
    std::unique_ptr<AppModel> start(UserDefaults& settings)
    {
        return std::make_unique<AppModel>(
            options, testCourse(), settings, ProgressStore{progressPath, {}}, TakeStore(takeFolder()), Calendar{},
            [this] { return clock; },
            AppModel::Platform{scheduler, audio, output, CourseAudio(QUrl::fromLocalFile(audioFolder()))});
    }
    // Loads the progress file straight from disk, bypassing the model, to show what was really
    // written.
    LearnerProgress storedProgress() const { return ProgressStore{progressPath, {}}.load().progress; }
    static LearnerProgress withLesson(const char* id)
    {
        LearnerProgress progress;
        progress.completedLessons.insert(QString::fromUtf8(id));
        return progress;
    }
};

TEST_F(Start, ANormalRunUsesTheLiveServicesAndPersists)
{
    // Clearing the scripted microphone makes start() choose the server recognizer and the system
    // microphone.
    options = LaunchOptions{};
    const auto model = start();
    EXPECT_TRUE(model->persists());
    EXPECT_NE(dynamic_cast<ServerRecognizer*>(&model->recognizer()), nullptr);
    EXPECT_NE(dynamic_cast<SystemMicrophone*>(&model->microphone()), nullptr);
    EXPECT_EQ(model->recorder().source(), Recorder::Source::microphone());
    EXPECT_EQ(model->talkScenes(), TalkSceneInfo::catalog());
    EXPECT_EQ(model->updates(), nullptr);
    EXPECT_EQ(model->tab(), AppTab::speak);
    EXPECT_EQ(model->settingsTab(), SettingsTab::general);
    EXPECT_EQ(model->store().unitIDs, (QStringList{QStringLiteral("u-greet"), QStringLiteral("u-cafe"),
                                                   QStringLiteral("u-shop"), QStringLiteral("u-empty")}));
    EXPECT_EQ(model->firstWordsFolder(), firstWordsFolder());
}

TEST_F(Start, QmlReadsTheSectionAndTheMicrophoneStatusAsEnumerations)
{
    options.mic = QStringLiteral("denied");
    const auto model = start();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The inline QML compares the model's tab and microphone status with registered enumeration
    // values and assigns one back, so the enumerations must work in both directions.
    component.setData(R"(
        import QtQml
        import Nalo
        QtObject {
            required property AppModel model
            readonly property bool onTalk: model.currentTab === AppTabs.AppTab.talk
            readonly property bool denied: model.currentMicStatus === MicStatuses.MicStatus.denied
            function showReview() { model.currentTab = AppTabs.AppTab.review }
        })",
                      QUrl(QStringLiteral("qrc:/Enumerations.qml")));
    std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model.get())}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_TRUE(view->property("denied").toBool());
    EXPECT_FALSE(view->property("onTalk").toBool());
    model->setTab(AppTab::talk);
    EXPECT_TRUE(view->property("onTalk").toBool());
    // Read through the meta-object from C++, the tab property gives the tab's raw name.
    EXPECT_EQ(model->property("tab").toString(), QStringLiteral("talk"));
    QMetaObject::invokeMethod(view.get(), "showReview");
    EXPECT_EQ(model->tab(), AppTab::review);
}

TEST_F(Start, TakesTheServicesItIsGiven)
{
    // A normal run's services with a recognizer and a microphone of the test's own: the
    // model uses those, and plays and records through the others it was given.
    options = LaunchOptions{};
    // The services are made first and only the recognizer and microphone are swapped, so every
    // other service is the one a normal run would have.
    AppServices services =
        makeAppServices(options, defaults, TakeStore(takeFolder()),
                        AppModel::Platform{scheduler, audio, output, CourseAudio(QUrl::fromLocalFile(audioFolder()))});
    auto recognizer = std::make_unique<FakeRecognizer>(QStringLiteral("expected"), Duration{}, scheduler);
    const Recognizer* ownRecognizer = recognizer.get();
    services.recognizer = std::move(recognizer);
    services.microphone = std::make_unique<FakeMicrophone>(MicStatus::denied);
    const Player* player = services.player.get();
    const Recorder* recorder = services.recorder.get();
    const auto model = std::make_unique<AppModel>(
        options, testCourse(), defaults, ProgressStore{progressPath, {}}, Calendar{}, [this] { return clock; },
        std::move(services));
    EXPECT_EQ(&model->recognizer(), ownRecognizer);
    EXPECT_EQ(model->micStatus(), MicStatus::denied);
    EXPECT_EQ(&model->player(), player);
    EXPECT_EQ(&model->recorder(), recorder);
    // The model becomes the Qt parent of the player and the recorder it was given.
    EXPECT_EQ(model->player().parent(), model.get());
    EXPECT_EQ(model->recorder().parent(), model.get());
}

TEST_F(Start, LaunchSwitchesPickScriptedServices)
{
    options.fakeHeard = QStringLiteral("expected");
    options.mic = QStringLiteral("denied");
    const auto model = start();
    EXPECT_NE(dynamic_cast<FakeRecognizer*>(&model->recognizer()), nullptr);
    EXPECT_EQ(model->micStatus(), MicStatus::denied);
    // A scripted recognizer gives the recorder a synthetic source, and each take is capped at 15
    // seconds.
    EXPECT_EQ(model->recorder().source(), Recorder::Source::synthetic(1.4, true));
    EXPECT_EQ(model->recorder().maxSeconds(), 15);

    options.mic = std::nullopt;
    // With fake hearing still on but no microphone switch, the status starts undetermined.
    EXPECT_EQ(start()->micStatus(), MicStatus::undetermined);
    options.mic = QStringLiteral("none");
    const auto none = start();
    // "none" reports the microphone as granted, yet leaves the recorder with no source to record
    // from.
    EXPECT_EQ(none->micStatus(), MicStatus::granted);
    EXPECT_EQ(none->recorder().source(), Recorder::Source::unavailable());
    options.mic = std::nullopt;
    // An injected take makes the recorder's source that file, read from the URL's local path.
    options.injectTake = QUrl::fromLocalFile(QStringLiteral("/takes/take.wav"));
    EXPECT_EQ(start()->recorder().source(), Recorder::Source::file(QStringLiteral("/takes/take.wav")));
}

TEST_F(Start, LeavingTheActiveStateDiscardsATakeBeingRecorded)
{
    options.fakeHeard = QStringLiteral("expected");
    const auto model = start();
    int interrupted = 0;
    model->recorder().onInterrupted = [&] { ++interrupted; };
    ASSERT_TRUE(model->recorder().start());
    // Becoming active while recording must not interrupt the take.
    model->scenePhaseChanged(Qt::ApplicationActive);
    EXPECT_TRUE(model->recorder().isRecording());
    model->scenePhaseChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(model->recorder().isRecording());
    EXPECT_EQ(interrupted, 1);
    // The take is already stopped, so hiding the window reports no second interruption.
    model->scenePhaseChanged(Qt::ApplicationHidden);
    EXPECT_EQ(interrupted, 1);
}

TEST_F(Start, NoProgressFileStartsEmptyAndSavesTheFirstChange)
{
    const auto model = start();
    EXPECT_EQ(model->progress(), LearnerProgress{});
    EXPECT_FALSE(model->progressSaveFailed());
    // Starting writes nothing; the file first appears with the first change.
    EXPECT_FALSE(QFileInfo::exists(progressPath));
    model->setProgress(withLesson("l1a"));
    EXPECT_TRUE(QFileInfo::exists(progressPath));
    EXPECT_EQ(storedProgress(), withLesson("l1a"));
}

TEST_F(Start, AnUnreadableProgressFileTurnsSavingOffForTheRun)
{
    // A folder where the file should be makes it unreadable: saving stays off for the whole run,
    // the folder is left in place, and the progress is still kept in memory.
    QDir().mkpath(progressPath);
    const auto model = start();
    EXPECT_FALSE(model->canSaveProgress());
    EXPECT_TRUE(model->progressSaveFailed());
    model->setProgress(withLesson("l1a"));
    model->saveProgress();
    EXPECT_TRUE(model->progressSaveFailed());
    EXPECT_TRUE(QFileInfo(progressPath).isDir());
    EXPECT_EQ(model->progress(), withLesson("l1a"));
}

// The link's disk isn't mounted: the learner must hear at once that nothing they do is
// kept, rather than find their history gone.
TEST_F(Start, ALinkToAMissingProgressFileSaysAtOnceThatProgressCantBeSaved)
{
    const QString disk = dir.path() + QStringLiteral("/disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(progressPath).absolutePath()));
    // The link points into an empty folder, so it exists while its target does not.
    ASSERT_TRUE(QFile::link(disk + QStringLiteral("/progress.json"), progressPath));
    const auto model = start();
    EXPECT_FALSE(model->canSaveProgress());
    EXPECT_TRUE(model->progressSaveFailed());
    model->setProgress(withLesson("l1a"));
    EXPECT_TRUE(model->progressSaveFailed());
    // Nothing is written through the link, and the link itself is left as it was.
    EXPECT_TRUE(QDir(disk).isEmpty());
    EXPECT_TRUE(QFileInfo(progressPath).isSymLink());
}

TEST_F(Start, AnUndecodableProgressFileIsSetAsideAndTheRunSaves)
{
    // Valid JSON of the wrong shape counts as undecodable.
    writeFile(progressPath, "{\"days\": 3}");
    const auto model = start();
    EXPECT_FALSE(model->progressSaveFailed());
    EXPECT_EQ(model->progress(), LearnerProgress{});
    // The bad file is renamed beside itself to a name matching progress.corrupt-*.json, which
    // frees the real name for this run's saves.
    const QStringList aside =
        QDir(QFileInfo(progressPath).absolutePath()).entryList({QStringLiteral("progress.corrupt-*.json")});
    ASSERT_EQ(aside.size(), 1);
    model->setProgress(withLesson("l1a"));
    EXPECT_FALSE(model->progressSaveFailed());
    EXPECT_EQ(storedProgress(), withLesson("l1a"));
}

TEST_F(Start, AnUndecodableFileThatCannotBeSetAsideIsNeverOverwritten)
{
    // With a name this long the set-aside name can't be made, so the file stays where it is and
    // saving is refused, keeping its bytes untouched.
    progressPath = dir.path() + QStringLiteral("/data/Nalo/") + QString(240, u'p') + QStringLiteral(".json");
    writeFile(progressPath, "{not progress");
    const auto model = start();
    EXPECT_TRUE(model->progressSaveFailed());
    model->setProgress(withLesson("l1a"));
    EXPECT_EQ(readFile(progressPath), QByteArray("{not progress"));
}

TEST_F(Start, OldUnitNumbersTurnIntoTheCoursesUnitIDs)
{
    // The stored opened unit is the number 2, which becomes the third unit in course order
    // (u-greet, u-cafe, u-shop), and the old list is emptied.
    writeFile(progressPath, R"({"days": [], "deck": {"cards": {}}, "openedUnits": [2]})");
    const auto model = start();
    EXPECT_EQ(model->progress().openedUnits, QSet<QString>{QStringLiteral("u-shop")});
    EXPECT_TRUE(model->progress().legacyOpenedUnitIndexes.isEmpty());
}

TEST_F(Start, WithoutADataFolderNothingIsSaved)
{
    // With an empty path the model has no data folder, so there is no progress file and no
    // first-words folder.
    progressPath.clear();
    const auto model = start();
    EXPECT_TRUE(model->progressSaveFailed());
    EXPECT_TRUE(model->firstWords().isEmpty());
    EXPECT_TRUE(model->firstWordsFolder().isEmpty());
    model->setProgress(withLesson("l1a"));
    EXPECT_TRUE(model->progressSaveFailed());
}

TEST_F(Start, AFailedSaveShowsUntilTheNextSaveWorks)
{
    // The blocker is written only after start, so the first save finds a file where a folder on
    // the save path should be; removing it lets the next save work.
    const QString blocker = dir.path() + QStringLiteral("/blocked");
    progressPath = blocker + QStringLiteral("/Nalo/progress.json");
    const auto model = start();
    writeFile(blocker, "a file where the folder should be");
    model->setProgress(withLesson("l1a"));
    EXPECT_TRUE(model->progressSaveFailed());
    QFile::remove(blocker);
    model->setProgress(withLesson("l1b"));
    EXPECT_FALSE(model->progressSaveFailed());
}

// The settings hold the consent and the end of the onboarding: a learner whose settings
// aren't kept would meet the onboarding again at every start. They are told, as for the
// progress, from the start when the file can't be read (a link to a disk not mounted)
// and for as long as a change can't be written.
TEST_F(Start, SettingsThatCantBeSavedAreSaidUntilTheyCanBe)
{
    const QString settingsFolder = dir.path() + QStringLiteral("/config/amvi");
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    // The link's target lies in a folder that is never made, so the settings file can't be read
    // from the very start.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/disk/defaults.json"), settingsFolder + QStringLiteral("/defaults.json")));
    FileUserDefaults outOfReach(settingsFolder + QStringLiteral("/defaults.json"));
    const auto first = start(outOfReach);
    EXPECT_TRUE(first->settingsSaveFailed());
    EXPECT_FALSE(first->progressSaveFailed());
    EXPECT_EQ(first->saveNotice(), QStringLiteral("Your settings can\u2019t be saved right now."));

    const QString blocker = dir.path() + QStringLiteral("/blocked");
    FileUserDefaults blockable(blocker + QStringLiteral("/amvi/defaults.json"));
    const auto model = start(blockable);
    EXPECT_FALSE(model->settingsSaveFailed());
    EXPECT_EQ(model->saveNotice(), QString());
    // Counted from here: one change when saving starts to fail, and one more when it works again.
    SignalCounter noticed(model.get(), &AppModel::saveNoticeChanged);
    ASSERT_TRUE(QDir(blocker).removeRecursively());
    writeFile(blocker, "a file where the folder should be");
    // Writing a setting while the folder is blocked is what turns the failure on.
    model->setShowRomaji(false);
    EXPECT_TRUE(model->settingsSaveFailed());
    EXPECT_EQ(model->saveNotice(), QStringLiteral("Your settings can\u2019t be saved right now."));
    EXPECT_EQ(noticed.count(), 1);

    // The progress failing too: the progress's notice, which the learner loses more by.
    progressPath = blocker + QStringLiteral("/Nalo/progress.json");
    FileUserDefaults alsoBlocked(blocker + QStringLiteral("/other/defaults.json"));
    const auto both = start(alsoBlocked);
    both->setShowRomaji(false);
    both->setProgress(withLesson("l1a"));
    EXPECT_TRUE(both->settingsSaveFailed());
    EXPECT_EQ(both->saveNotice(), QStringLiteral("Your progress can\u2019t be saved right now."));

    // With the blocker gone, the next settings write succeeds and clears the notice, and the count
    // of two shows that the recovery was announced.
    QFile::remove(blocker);
    model->setShowRomaji(true);
    EXPECT_FALSE(model->settingsSaveFailed());
    EXPECT_EQ(model->saveNotice(), QString());
    EXPECT_EQ(noticed.count(), 2);
}

TEST_F(Start, AssigningTheSameProgressStillSaves)
{
    const auto model = start();
    model->setProgress(withLesson("l1a"));
    QFile::remove(progressPath);
    SignalCounter changed(model.get(), &AppModel::progressChanged);
    model->setProgress(withLesson("l1a"));
    // Equal progress emits no change signal, but it is still written, which brings back the
    // deleted file.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(QFileInfo::exists(progressPath));
}

TEST_F(Start, StoredValuesOfTheWrongKindFallBack)
{
    // Each key holds a kind its reader doesn't accept (text where data is expected, a number for a
    // date, an array for a Bool), and the model must fall back to its defaults.
    defaults.setValue(QString(Settings::key), QStringLiteral(R"({"cantTalk": true})"));
    defaults.setValue(QString(Settings::showRomajiKey), QStringLiteral("false"));
    // A number in place of a date gives no rest.
    defaults.setValue(QStringLiteral("nalo.restingUntil"), 800000000.0);
    // The onboarded flag reads text leniently, and "YES" begins with Y, so it is true; the text
    // "false" under the romaji key is ignored, and its default, true, holds.
    defaults.setValue(QStringLiteral("nalo.onboarded"), QStringLiteral("YES"));
    defaults.setValue(QStringLiteral("nalo.firstCoffeeSkipped"), QJsonArray{true});
    defaults.setValue(QString(DataConsent::key), QStringLiteral(R"({"speech":"agreed","talk":"agreed"})"));
    // The data is present but its step doesn't decode, so the positions start empty.
    defaults.setData(QStringLiteral("nalo.positions"), QByteArray(R"({"l1a": {"step": 9}})"));
    // One number in the array rejects the whole list, so the done set starts empty.
    defaults.setValue(QStringLiteral("nalo.talkDone"), QJsonArray{QStringLiteral("hello"), 3});
    const auto model = start();
    EXPECT_EQ(model->settings(), Settings{});
    EXPECT_TRUE(model->showRomaji());
    EXPECT_EQ(model->restingUntil(), std::nullopt);
    EXPECT_TRUE(model->onboarded());
    EXPECT_FALSE(model->firstCoffeeSkipped());
    EXPECT_EQ(model->consent(), DataConsent{});
    EXPECT_TRUE(model->positions().isEmpty());
    EXPECT_TRUE(model->talkDone().isEmpty());
}

TEST_F(Start, ReadsEveryKeyBackAndWritesNothing)
{
    const LessonPosition position{LessonStep::sayIt, 0, {1, 0}, 1, {}, LessonStep::sayIt};
    Settings{TextMode::earOnly, false, true, TalkLevel::open}.save(defaults);
    defaults.setBool(QString(Settings::showRomajiKey), false);
    defaults.setData(QStringLiteral("nalo.positions"),
                     Json::write(Json::encode(QMap<QString, LessonPosition>{{QStringLiteral("l1a"), position}})));
    defaults.setDate(QStringLiteral("nalo.restingUntil"), clock.addingSeconds(60));
    defaults.setBool(QStringLiteral("nalo.onboarded"), true);
    defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
    DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::declined}.save(defaults);
    defaults.setStringArray(QStringLiteral("nalo.talkDone"), {QStringLiteral("cafe")});
    // A snapshot of every persisted key before start, to show that reading them back writes
    // nothing.
    QHash<QString, std::optional<DefaultsValue>> before;
    for (const QString& key : AppModel::persistedKeys())
        before.insert(key, defaults.object(key));

    const auto model = start();
    EXPECT_EQ(model->settings(), (Settings{TextMode::earOnly, false, true, TalkLevel::open}));
    EXPECT_FALSE(model->showRomaji());
    EXPECT_EQ(model->positions().value(QStringLiteral("l1a")), position);
    EXPECT_EQ(model->restingUntil(), clock.addingSeconds(60));
    EXPECT_TRUE(model->isResting());
    EXPECT_TRUE(model->onboarded());
    EXPECT_TRUE(model->firstCoffeeSkipped());
    EXPECT_EQ(model->consent(), (DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::declined}));
    EXPECT_EQ(model->talkDone(), QSet<QString>{QStringLiteral("cafe")});
    for (const QString& key : AppModel::persistedKeys())
        EXPECT_EQ(defaults.object(key), before.value(key)) << key.toStdString();
}

TEST_F(Start, ARestFarInTheFutureIsCutToOneDay)
{
    // A rest 30 days away is cut to one day from now inside the model, while the stored date is
    // left as it was.
    defaults.setDate(QStringLiteral("nalo.restingUntil"), clock.addingSeconds(30 * 86400));
    const auto model = start();
    EXPECT_EQ(model->restingUntil(), clock.addingSeconds(86400));
    EXPECT_EQ(defaults.date(QStringLiteral("nalo.restingUntil")), clock.addingSeconds(30 * 86400));
    // Exactly one day later the rest is over, so the rest's end moment itself no longer counts as
    // resting.
    clock = clock.addingSeconds(86400);
    EXPECT_FALSE(model->isResting());
}

TEST_F(Start, SettersWriteOnEveryAssignmentButNotifyOnlyOnChange)
{
    const auto model = start();
    SignalCounter romaji(model.get(), &AppModel::showRomajiChanged);
    // The store now differs from the model, which still holds true: setting true again emits
    // nothing, yet rewrites the store.
    defaults.setBool(QString(Settings::showRomajiKey), false);  // changed behind the model's back
    model->setShowRomaji(true);
    EXPECT_EQ(romaji.count(), 0);
    EXPECT_EQ(defaults.boolObject(QString(Settings::showRomajiKey)), true);

    model->setSettings(Settings{});
    EXPECT_EQ(Settings::load(defaults), Settings{});
    // Settings are written as data even when they equal the defaults.
    EXPECT_TRUE(defaults.data(QString(Settings::key)));

    model->setOnboarded(false);
    EXPECT_EQ(defaults.boolObject(QStringLiteral("nalo.onboarded")), false);
    model->setFirstCoffeeSkipped(false);
    EXPECT_EQ(defaults.boolObject(QStringLiteral("nalo.firstCoffeeSkipped")), false);

    model->setConsent(DataConsent{});
    EXPECT_TRUE(defaults.data(QString(DataConsent::key)));

    model->setRestingUntil(clock.addingSeconds(10));
    EXPECT_EQ(defaults.date(QStringLiteral("nalo.restingUntil")), clock.addingSeconds(10));
    model->setRestingUntil(std::nullopt);
    EXPECT_FALSE(defaults.object(QStringLiteral("nalo.restingUntil")));

    // Inserted as c, a, b; the stored array comes back sorted.
    for (const char* id : {"c", "a", "b"}) {
        QSet<QString> done = model->talkDone();
        done.insert(QString::fromUtf8(id));
        model->setTalkDone(done);
    }
    EXPECT_EQ(defaults.stringArray(QStringLiteral("nalo.talkDone")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    model->setPositions({{QStringLiteral("l2a"), LessonPosition{}}});
    EXPECT_EQ(AppModel::loadPositions(defaults).keys(), QStringList{QStringLiteral("l2a")});
}

TEST_F(Start, UndecodablePositionsAreReplacedByTheFirstSave)
{
    // This step value doesn't decode, so the positions start empty, and the first save replaces
    // the stored bytes completely.
    defaults.setData(QStringLiteral("nalo.positions"), QByteArray(R"({"l1a": {"step": "listen"}})"));
    const auto model = start();
    EXPECT_TRUE(model->positions().isEmpty());
    model->setPositions({{QStringLiteral("l1b"), LessonPosition{}}});
    EXPECT_EQ(AppModel::loadPositions(defaults).keys(), QStringList{QStringLiteral("l1b")});
}

TEST_F(Start, AScreenshotRunPersistsNothing)
{
    // TMPDIR points into the test folder so that the screenshot run's own store is made there; it
    // is restored as soon as start returns.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", (dir.path() + QStringLiteral("/tmp")).toUtf8());
    QDir().mkpath(dir.path() + QStringLiteral("/tmp"));
    options.screen = QStringLiteral("onboarding");
    // A stored value the screenshot run must not read.
    defaults.setStringArray(QStringLiteral("nalo.talkDone"), {QStringLiteral("cafe")});
    const auto model = start();
    qputenv("TMPDIR", oldTemp);

    EXPECT_FALSE(model->persists());
    EXPECT_FALSE(model->onboarded());
    EXPECT_EQ(model->consent(), DataConsent{});
    EXPECT_TRUE(model->talkDone().isEmpty());
    EXPECT_TRUE(model->store().url.startsWith(dir.path() + QStringLiteral("/tmp/NaloScreens/")));
    // Writes during a screenshot run reach neither the defaults nor the progress file.
    model->setShowRomaji(false);
    model->setOnboarded(true);
    model->markMicSheetSeen();
    EXPECT_FALSE(defaults.object(QString(Settings::showRomajiKey)));
    EXPECT_FALSE(defaults.object(QStringLiteral("nalo.onboarded")));
    EXPECT_FALSE(defaults.object(QStringLiteral("nalo.micSheetSeen")));
    model->setProgress(withLesson("l1a"));
    EXPECT_FALSE(QFileInfo::exists(progressPath));

    // The home screen starts as a learner who is onboarded and agreed to both checks.
    options.screen = QStringLiteral("home");
    const auto home = start();
    EXPECT_TRUE(home->onboarded());
    EXPECT_EQ(home->consent(), (DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed}));
}

TEST_F(Start, AConsentGivenForTheRunIsNeverStored)
{
    // "speechOff" declines speech checks and agrees to Talk for this run only; a later agreement
    // changes the consent in memory, but not the store.
    options.consent = QStringLiteral("speechOff");
    const auto model = start();
    EXPECT_EQ(model->consent(), (DataConsent{DataConsent::Answer::declined, DataConsent::Answer::agreed}));
    model->agreeToSpeechChecks();
    EXPECT_EQ(model->consent().speech, DataConsent::Answer::agreed);
    EXPECT_FALSE(defaults.object(QString(DataConsent::key)));
}

TEST_F(Start, TakesAndShareFilesNeverSurviveAStartButFirstWordsDo)
{
    // One leftover of each kind: takes and share files are cleared at start, while first words are
    // loaded.
    writeFile(takeFolder() + QStringLiteral("/old.wav"), "x");
    writeFile(shareRoot() + QStringLiteral("/ABC/My first Japanese, with Amvi.m4a"), "x");
    writeFile(firstWordsFolder() + QStringLiteral("/1-p-water.wav"), "x");
    const auto model = start();
    EXPECT_TRUE(QDir(takeFolder()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(shareRoot()));
    EXPECT_EQ(model->shareRoot(), shareRoot());
    ASSERT_EQ(model->firstWords().size(), 1);
    // The phrase ID is the file name after its number prefix and without its extension:
    // 1-p-water.wav gives p-water.
    EXPECT_EQ(model->firstWords().first().phraseID, QStringLiteral("p-water"));

    model->removeFirstWord(model->firstWords().first());
    EXPECT_TRUE(model->firstWords().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(firstWordsFolder() + QStringLiteral("/1-p-water.wav")));
}

TEST_F(Start, AFreshStartForgetsEverythingFirst)
{
    // Every persisted key is set so that the test sees each one cleared; the install ID is not
    // among them and must survive a fresh start.
    for (const QString& key : AppModel::persistedKeys())
        defaults.setBool(key, true);
    defaults.setValue(QStringLiteral("nalo.installID"), QStringLiteral("0b7c7f39-8c1e-4a4e-9d5b-3c1b2f0e6a11"));
    writeFile(progressPath, R"({"days": [], "deck": {"cards": {}}, "completedLessons": ["l1a"]})");
    writeFile(firstWordsFolder() + QStringLiteral("/1-p-water.wav"), "x");
    options.fresh = true;
    const auto model = start();
    EXPECT_EQ(model->progress(), LearnerProgress{});
    EXPECT_FALSE(model->onboarded());
    EXPECT_TRUE(model->firstWords().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(firstWordsFolder()));
    for (const QString& key : AppModel::persistedKeys())
        EXPECT_FALSE(defaults.object(key)) << key.toStdString();
    EXPECT_EQ(defaults.value(QStringLiteral("nalo.installID")).toString(),
              QStringLiteral("0b7c7f39-8c1e-4a4e-9d5b-3c1b2f0e6a11"));
}

TEST_F(Start, OpeningRoutes)
{
    const auto model = start();
    model->setTab(AppTab::review);
    // Opening a unit while on another tab switches back to Speak.
    model->open(Route::unit(0));
    EXPECT_EQ(model->tab(), AppTab::speak);
    // Opening the route that is already on top leaves the path as it is.
    model->open(Route::unit(0));
    EXPECT_EQ(model->speakPath(), QList<Route>{Route::unit(0)});

    model->openNextLesson(QStringLiteral("l1a"));
    EXPECT_EQ(model->speakPath(), (QList<Route>{Route::unit(0), Route::lesson(QStringLiteral("l1a"))}));
    // Opening the next lesson replaces the lesson on top instead of stacking a second one.
    model->openNextLesson(QStringLiteral("l1b"));
    EXPECT_EQ(model->speakPath(), (QList<Route>{Route::unit(0), Route::lesson(QStringLiteral("l1b"))}));
    // With a lesson on top, the unit is pushed again, which makes three routes.
    model->open(Route::unit(0));
    EXPECT_EQ(model->speakPath().size(), 3);

    // Going back more times than there are routes stops at an empty path.
    model->goBack();
    model->goBack();
    model->goBack();
    model->goBack();
    EXPECT_TRUE(model->speakPath().isEmpty());
}

TEST_F(Start, OpeningSettingsKeepsTheLastTabUnlessGivenOne)
{
    const auto model = start();
    model->openSettings(SettingsTab::privacy);
    EXPECT_TRUE(model->showSettings());
    model->setShowSettings(false);
    // Without a tab argument, settings reopen on the tab chosen last.
    model->openSettings();
    EXPECT_EQ(model->settingsTab(), SettingsTab::privacy);
    // A tab can also be chosen by its raw name.
    model->openSettingsTab(QStringLiteral("microphone"));
    EXPECT_EQ(model->settingsTab(), SettingsTab::microphone);
}

TEST_F(Start, FinishingTheOnboarding)
{
    struct Case {
        const char* name;
        bool replay, skipped, reachedCoffee, coffeeSkippedBefore;
        bool coffeeSkippedAfter;
        QList<Route> path;
    };
    const QList<Route> firstLesson{Route::lesson(QStringLiteral("l1a"))};
    // Only a first run that isn't skipped opens the first lesson; a skip before the coffee marks
    // it skipped, reaching it clears the mark, and a replay never sets it; every case returns to
    // Speak and stores onboarded.
    const Case cases[] = {
        {"first run", false, false, true, false, false, firstLesson},
        {"skipped before coffee", false, true, false, false, true, {}},
        {"skipped after coffee", false, true, true, true, false, {}},
        {"replay skipped before coffee", true, true, false, false, false, {}},
        {"replay after coffee", true, false, true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = start();
        model->setFirstCoffeeSkipped(c.coffeeSkippedBefore);
        model->setReplayingOnboarding(c.replay);
        model->setTab(AppTab::review);
        model->setSpeakPath({Route::unit(1)});
        model->finishOnboarding(c.skipped, c.reachedCoffee);
        EXPECT_TRUE(model->onboarded());
        EXPECT_FALSE(model->replayingOnboarding());
        EXPECT_EQ(model->firstCoffeeSkipped(), c.coffeeSkippedAfter);
        EXPECT_EQ(model->tab(), AppTab::speak);
        EXPECT_EQ(model->speakPath(), c.path);
        EXPECT_EQ(defaults.boolObject(QStringLiteral("nalo.onboarded")), true);
    }
}

TEST_F(Start, RecordingOpenedUnitsSavesEachNewOne)
{
    const auto model = start();
    LearnerProgress progress;
    for (const char* id : {"l1a", "l1b", "l1c", "l2a", "l2b"})
        progress.completedLessons.insert(QString::fromUtf8(id));
    model->setProgress(progress);
    SignalCounter changed(model.get(), &AppModel::progressChanged);
    // The completed lessons open u-cafe and u-shop; each is saved as its own change, hence two
    // signals, and a second call finds nothing new.
    model->recordOpenedUnits();
    EXPECT_EQ(model->progress().openedUnits, (QSet<QString>{QStringLiteral("u-cafe"), QStringLiteral("u-shop")}));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(storedProgress().openedUnits, model->progress().openedUnits);
    model->recordOpenedUnits();
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(Start, SayingItInTheHead)
{
    const auto model = start();
    EXPECT_FALSE(model->saysInHead());
    EXPECT_EQ(model->inHeadNote(), std::nullopt);

    // With speech declined and no microphone, the no-microphone note is shown rather than the
    // checks-off one.
    model->setConsent({DataConsent::Answer::declined, DataConsent::Answer::unasked});
    model->setNoMicrophone(true);
    EXPECT_TRUE(model->saysInHead());
    EXPECT_EQ(model->inHeadNote(),
              QStringLiteral("This computer has no microphone. Plug one in, or say each line in your head."));
    model->setNoMicrophone(false);
    EXPECT_EQ(model->inHeadNote(), QStringLiteral("Speaking checks are off. You can turn them on in Settings."));

    SignalCounter consent(model.get(), &AppModel::consentChanged);
    // Agreeing saves the consent and closes the sheet, and it emits again even when the consent
    // was already given.
    model->setShowConsentSheet(true);
    model->agreeToSpeechChecks();
    EXPECT_EQ(consent.count(), 1);
    EXPECT_EQ(model->consent(), (DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::unasked}));
    EXPECT_EQ(DataConsent::load(defaults), model->consent());
    EXPECT_FALSE(model->showConsentSheet());
    EXPECT_FALSE(model->saysInHead());
    model->agreeToSpeechChecks();
    EXPECT_EQ(consent.count(), 2);

    model->setCantTalkForNow(true);
    EXPECT_EQ(model->inHeadNote(), QStringLiteral("Saying it in your head for now."));
    // Checks being down outranks can't-talk in the note.
    model->setChecksDown(true);
    EXPECT_EQ(model->inHeadNote(),
              QStringLiteral("Speaking checks can’t be reached right now, so say each line in your head."));
    model->setChecksDown(false);
    model->setCantTalkForNow(false);

    // These settings alone make the learner say lines in the head, and no note is shown for it.
    model->setSettings(Settings{TextMode::show, true, false, TalkLevel::beginner});
    EXPECT_TRUE(model->saysInHead());
    EXPECT_EQ(model->inHeadNote(), std::nullopt);
    model->setSettings(Settings{});

    // A rest one second long: saying lines in the head ends at the moment the clock reaches the
    // rest's end.
    model->setRestingUntil(clock.addingSeconds(1));
    EXPECT_TRUE(model->saysInHead());
    clock = clock.addingSeconds(1);
    EXPECT_FALSE(model->saysInHead());
}

TEST_F(Start, TheMicrophoneSheetIsOfferedOnceForADeniedMicrophone)
{
    options.mic = QStringLiteral("undetermined");
    auto model = start();
    EXPECT_FALSE(model->shouldShowMicSheet());
    // The status changes behind the model: leaving the active state doesn't read it again, but
    // coming back does.
    static_cast<FakeMicrophone&>(model->microphone()).setStatus(MicStatus::denied);
    model->scenePhaseChanged(Qt::ApplicationInactive);
    EXPECT_EQ(model->micStatus(), MicStatus::undetermined);
    model->scenePhaseChanged(Qt::ApplicationActive);
    EXPECT_EQ(model->micStatus(), MicStatus::denied);
    EXPECT_TRUE(model->saysInHead());
    EXPECT_TRUE(model->shouldShowMicSheet());
    model->setShowMicSheet(true);
    model->markMicSheetSeen();
    EXPECT_FALSE(model->showMicSheet());
    EXPECT_FALSE(model->shouldShowMicSheet());

    options.mic = QStringLiteral("denied");
    // A microphone that is denied from the start doesn't offer the sheet.
    model = start();
    EXPECT_FALSE(model->shouldShowMicSheet());
}

TEST_F(Start, MetPhrasesInCourseOrder)
{
    const auto model = start();
    LearnerProgress progress;
    // A word card alone is not a met phrase.
    progress.deck.record(ReviewItemID::word(QStringLiteral("w")), Grade::good, clock, Calendar{});
    model->setProgress(progress);
    EXPECT_TRUE(model->metPhrases().isEmpty());

    progress.recordSay(QStringLiteral("p-water"), true, clock, Calendar{});
    progress.recordUnderstand(QStringLiteral("p-water"), true, clock, Calendar{});
    progress.recordUnderstand(QStringLiteral("p-thanks"), false, clock, Calendar{});
    model->setProgress(progress);
    QStringList ids;
    for (const Phrase& phrase : model->metPhrases())
        ids.append(phrase.id);
    // Listed in course order, not in the order met, whether each was understood right or wrong.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("p-thanks"), QStringLiteral("p-water")}));

    EXPECT_TRUE(model->due().phrases.isEmpty());
    // An hour later, only the phrase understood wrongly is due.
    clock = clock.addingSeconds(3600);
    ASSERT_EQ(model->due().phrases.size(), 1);
    EXPECT_EQ(model->due().phrases.first().id, QStringLiteral("p-thanks"));
}

TEST_F(Start, PlacesFollowTheCourseAndTheDemoPlace)
{
    Unit market;
    market.number = 1;
    market.place = QStringLiteral("market");
    Lesson cafe;
    cafe.place = QStringLiteral("cafe");
    TalkSceneInfo scene = TalkSceneInfo::catalog().first();
    scene.unitNumber = 1;  // the course's first unit, set in a street that has no photograph

    const auto model = start();
    EXPECT_EQ(model->place(cafe, market), Place::cafe);
    EXPECT_EQ(model->place(Lesson{}, market), Place::market);
    EXPECT_EQ(model->place(market), Place::market);
    EXPECT_EQ(model->place(scene), std::nullopt);

    // A demo place overrides every lookup, the scene's included.
    options.demoPlace = QStringLiteral("taxi");
    const auto demo = start();
    EXPECT_EQ(demo->place(cafe, market), Place::taxi);
    EXPECT_EQ(demo->place(market), Place::taxi);
    EXPECT_EQ(demo->place(scene), Place::taxi);
}

// A take of `seconds` of a steady tone at 16 kHz.
QByteArray toneWAV(double seconds)
{
    // 16000 samples per second, with the count rounded: 1.25 s gives 20000 samples.
    std::vector<qint16> samples(size_t(std::lround(seconds * 16000)));
    // The sign flips every 20 samples, a square wave of 400 Hz at ±8000.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16((i / 20) % 2 ? 8000 : -8000);
    return WAV::encode(samples, 16000);
}

TEST(AppModelPeaks, FourteenASecondAtLeastSix)
{
    // Fourteen per second, rounded, but never fewer than six: 1.25 s gives 17.5, rounded to 18;
    // 0.2 s gives 2.8, raised to 6; no duration gives 14; zero and NaN give 6.
    EXPECT_EQ(AppModel::peakCount(1.25), 18);
    EXPECT_EQ(AppModel::peakCount(0.2), 6);
    EXPECT_EQ(AppModel::peakCount(std::nullopt), 14);
    EXPECT_EQ(AppModel::peakCount(0.0), 6);
    EXPECT_EQ(AppModel::peakCount(std::nan("")), 6);
    EXPECT_EQ(AppModel::peakCount(10.0), 140);
}

TEST_F(Start, PeaksOfAFileAreComputedOnceAndKept)
{
    const auto model = start();
    const QString take = dir.path() + QStringLiteral("/take.wav");
    const QUrl url = QUrl::fromLocalFile(take);
    EXPECT_TRUE(model->peaks(url).isEmpty());  // not there yet: tried again next time

    writeFile(take, toneWAV(1.25));
    const QList<float> first = model->peaks(url);
    EXPECT_EQ(first.size(), 18);
    // A shorter tone written under the same name still returns the first peaks, so the peaks are
    // kept by URL.
    writeFile(take, toneWAV(0.2));
    EXPECT_EQ(model->peaks(url), first);

    const QString shortTake = dir.path() + QStringLiteral("/short.wav");
    writeFile(shortTake, toneWAV(0.2));
    EXPECT_EQ(model->peaks(QUrl::fromLocalFile(shortTake)).size(), 6);
}

TEST_F(Start, PeaksOfACourseLine)
{
    const QString wav = dir.path() + QStringLiteral("/line.wav");
    writeFile(wav, toneWAV(1.0));
    QDir().mkpath(audioFolder());
    // Written into the course audio folder under the line's ID; the slow version is missing at
    // first.
    ASSERT_TRUE(AudioMix::write({wav}, 0, audioFolder() + QStringLiteral("/l1a-a.m4a")));
    const auto model = start();
    EXPECT_FALSE(model->peaks(QStringLiteral("l1a-a"), false).isEmpty());
    EXPECT_TRUE(model->peaks(QStringLiteral("l1a-a"), true).isEmpty());

    // A missing recording is looked for again; one that yields nothing keeps its empty peaks.
    ASSERT_TRUE(AudioMix::write({wav}, 0, audioFolder() + QStringLiteral("/l1a-a.slow.m4a")));
    EXPECT_FALSE(model->peaks(QStringLiteral("l1a-a"), true).isEmpty());
    // A file that isn't audio yields empty peaks that are kept, so writing real audio under its
    // name later still gives nothing.
    writeFile(audioFolder() + QStringLiteral("/broken.m4a"), "not audio");
    EXPECT_TRUE(model->peaks(QStringLiteral("broken"), false).isEmpty());
    ASSERT_TRUE(AudioMix::write({wav}, 0, audioFolder() + QStringLiteral("/broken.m4a")));
    EXPECT_TRUE(model->peaks(QStringLiteral("broken"), false).isEmpty());
}

TEST_F(Start, NoCourseAudioStartsWhileATakeIsRecorded)
{
    options.fakeHeard = QStringLiteral("expected");
    options.mute = true;
    const auto model = start();
    ASSERT_TRUE(model->recorder().start());
    // While a take is recorded, a play request finishes at once and nothing plays.
    const Task<> blocked = startTask(
        scheduler, model->player().play(QStringLiteral("x"), QStringLiteral("はい"), AudioSpeed::natural, true));
    scheduler.advance();
    EXPECT_TRUE(blocked.isFinished());
    EXPECT_EQ(model->player().playingID(), std::nullopt);
    model->recorder().cancel();
}

TEST_F(Start, RemovingTheFirstWordThatPlaysStopsIt)
{
    writeFile(firstWordsFolder() + QStringLiteral("/1-p-water.wav"), toneWAV(1.0));
    writeFile(firstWordsFolder() + QStringLiteral("/2-p-thanks.wav"), toneWAV(1.0));
    options.mute = true;
    const auto model = start();
    ASSERT_EQ(model->firstWords().size(), 2);
    const FirstWord water = model->firstWords().at(0);
    const FirstWord thanks = model->firstWords().at(1);
    const Task<> playing = startTask(
        scheduler, model->player().playFile(QUrl::fromLocalFile(water.url), QStringLiteral("first-p-water"), true, 1));
    scheduler.advance();
    ASSERT_EQ(model->player().playingID(), QStringLiteral("first-p-water"));

    // Removing a word that isn't playing leaves playback alone; removing the one that plays stops
    // it.
    model->removeFirstWord(thanks);
    EXPECT_EQ(model->player().playingID(), QStringLiteral("first-p-water"));
    model->removeFirstWord(water);
    EXPECT_EQ(model->player().playingID(), std::nullopt);
    EXPECT_TRUE(model->firstWords().isEmpty());
    // Moving two seconds on, past the one-second tone, lets the stopped playback's pending work
    // run out.
    scheduler.advance(std::chrono::seconds(2));
}

TEST(AppModelUpdates, NoAutomaticCheckUnderTestSwitchesOrATestRunner)
{
    QProcessEnvironment plain;
    plain.insert(QStringLiteral("HOME"), QStringLiteral("/home/learner"));
    // A plain environment with only HOME set may check; the test-runner variable, a walk run or
    // fake hearing each rule it out.
    EXPECT_TRUE(AppModel::mayCheckForUpdates(LaunchOptions{}, plain));
    QProcessEnvironment runner = plain;
    runner.insert(QStringLiteral("XCTestConfigurationFilePath"), QStringLiteral("x"));
    EXPECT_FALSE(AppModel::mayCheckForUpdates(LaunchOptions{}, runner));
    LaunchOptions walk;
    walk.walk = true;
    EXPECT_FALSE(AppModel::mayCheckForUpdates(walk, plain));
    LaunchOptions heard;
    heard.fakeHeard = QStringLiteral("x");
    EXPECT_FALSE(AppModel::mayCheckForUpdates(heard, plain));
}

TEST_F(Start, ChecksAreDownUntilTheHealthProbeAnswers)
{
    // A 200 answer clears checksDown and a 503 sets it; each run first sets the opposite state, so
    // the probe must be what changes it.
    for (const auto& [status, down] : {std::pair{200, false}, std::pair{503, true}}) {
        SCOPED_TRACE(status);
        LoopbackRelay relay({.status = status, .body = {}, .headers = {}});
        options.backend = relay.base();
        const auto model = start();
        model->setChecksDown(!down);
        const Task<> probe = startTask(scheduler, model->refreshChecksDown());
        // Runs the scheduler until the probe's task ends, and fails if it never does.
        ASSERT_TRUE(scheduler.pumpUntil([&] { return probe.isFinished(); }));
        EXPECT_EQ(model->checksDown(), down);
    }
}

}
