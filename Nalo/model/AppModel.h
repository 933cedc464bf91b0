#pragma once
#include "AppTab.h"
#include "Async.h"
#include "Calendar.h"
#include "Course.h"
#include "CourseAudio.h"
#include "DataConsent.h"
#include "Date.h"
#include "FirstWord.h"
#include "LaunchOptions.h"
#include "LearnerProgress.h"
#include "LessonPosition.h"
#include "MicStatus.h"
#include "Place.h"
#include "ProgressStore.h"
#include "ReviewDue.h"
#include "Route.h"
#include "Scheduler.h"
#include "Settings.h"
#include "SettingsTab.h"
#include "TalkBlock.h"
#include "TalkRow.h"
#include "TalkSceneInfo.h"
#include "UpdateChecks.h"
#include "UserDefaults.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AudioSession;
class AudioSink;
class MicrophoneAccess;
class Player;
class QNetworkAccessManager;
class Recognizer;
class Recorder;
class Scheduler;
class TakeStore;
class TalkClient;
struct AppServices;

// The one model of the application: the course, the learner's progress and its store,
// the settings and the other lasting state, the speech services, the Talk client, the
// microphone, navigation and the kept first words. Made once at start and kept for the
// whole run; every screen reads it. Main thread only.
//
// Observed properties notify only when a new value differs from the stored one; a
// setter that persists (the user defaults or the progress file) writes on every
// assignment, equal or not. Nothing read at start is written back.
class AppModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once at start")
    Q_PROPERTY(bool showRomaji READ showRomaji WRITE setShowRomaji NOTIFY showRomajiChanged)
    // The section and the microphone status as enumerations (AppTabs.AppTab.talk,
    // MicStatuses.MicStatus.denied), and by name in the string properties beside them.
    Q_PROPERTY(AppTabs::AppTab currentTab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString tab READ tabName WRITE setTabName NOTIFY tabChanged)
    Q_PROPERTY(QString settingsTab READ settingsTabName WRITE setSettingsTabName NOTIFY settingsTabChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(bool showConsentSheet READ showConsentSheet WRITE setShowConsentSheet NOTIFY showConsentSheetChanged)
    Q_PROPERTY(bool showTalkConsent READ showTalkConsent WRITE setShowTalkConsent NOTIFY showTalkConsentChanged)
    Q_PROPERTY(bool showMicSheet READ showMicSheet WRITE setShowMicSheet NOTIFY showMicSheetChanged)
    Q_PROPERTY(bool onboarded READ onboarded NOTIFY onboardedChanged)
    Q_PROPERTY(bool firstCoffeeSkipped READ firstCoffeeSkipped NOTIFY firstCoffeeSkippedChanged)
    Q_PROPERTY(bool replayingOnboarding READ replayingOnboarding WRITE setReplayingOnboarding NOTIFY
                   replayingOnboardingChanged)
    Q_PROPERTY(bool cantTalkForNow READ cantTalkForNow WRITE setCantTalkForNow NOTIFY cantTalkForNowChanged)
    Q_PROPERTY(bool checksDown READ checksDown NOTIFY checksDownChanged)
    Q_PROPERTY(bool noMicrophone READ noMicrophone NOTIFY noMicrophoneChanged)
    Q_PROPERTY(MicStatuses::MicStatus currentMicStatus READ micStatus NOTIFY micStatusChanged)
    Q_PROPERTY(QString micStatus READ micStatusName NOTIFY micStatusChanged)
    Q_PROPERTY(bool progressSaveFailed READ progressSaveFailed NOTIFY progressSaveFailedChanged)
    Q_PROPERTY(bool settingsSaveFailed READ settingsSaveFailed NOTIFY settingsSaveFailedChanged)
    Q_PROPERTY(QString saveNotice READ saveNotice NOTIFY saveNoticeChanged)
    // Absent (null) in a build without update checks; never replaced.
    Q_PROPERTY(UpdateChecks* updates READ updates CONSTANT)
    // A sheet or a menu of the window is open: keys held for talking count the window
    // as not the learner's then. Set by the window's sheet host and menus.
    Q_PROPERTY(bool sheetOrMenuOpen READ sheetOrMenuOpen WRITE setSheetOrMenuOpen NOTIFY sheetOrMenuOpenChanged)

public:
    using Clock = std::function<Date()>;

    // What the model's services run on; the scheduler and the session must outlive it.
    struct Platform {
        Scheduler& scheduler;               // times the tasks, the player, the recorder, the scripted recognizer
        AudioSession& audio;                // the hold on the audio devices
        std::shared_ptr<AudioSink> output;  // where course audio plays
        CourseAudio courseAudio;            // where the course's recordings are
    };

    // `defaults` must outlive the model. The model takes over the services (AppServices.h).
    AppModel(LaunchOptions options, Course course, UserDefaults& defaults, ProgressStore store, Calendar calendar,
             Clock clock, AppServices services, QObject* parent = nullptr);
    // With the services the launch options choose (makeAppServices).
    AppModel(LaunchOptions options, Course course, UserDefaults& defaults, ProgressStore store, TakeStore takes,
             Calendar calendar, Clock clock, Platform platform, QObject* parent = nullptr);
    ~AppModel() override;

    // The nine keys of the app model, in the order a fresh start removes them.
    static const QStringList& persistedKeys();

    // Fixed at start.
    const Course& course() const { return m_course; }
    const LaunchOptions& options() const { return m_options; }
    const Calendar& calendar() const { return m_calendar; }
    Date now() const { return m_clock(); }
    UserDefaults& defaults() const { return m_defaults; }
    const ProgressStore& store() const { return m_store; }
    const TakeStore& takes() const { return *m_takes; }
    const QString& firstWordsFolder() const { return m_firstWordsFolder; }
    const QString& shareRoot() const { return m_shareRoot; }
    bool persists() const { return m_persists; }
    bool canSaveProgress() const { return m_canSaveProgress; }
    Recognizer& recognizer() const { return *m_recognizer; }
    // The one course-audio player; nothing starts while a take is being recorded.
    Player& player() const { return *m_player; }
    const CourseAudio& courseAudio() const { return m_courseAudio; }
    // The one recorder: 15 seconds at most, into the take folder.
    Recorder& recorder() const { return *m_recorder; }
    MicrophoneAccess& microphone() const { return *m_microphone; }
    UpdateChecks* updates() const { return m_updates.get(); }
    // The session the relay clients share.
    QNetworkAccessManager* network() const { return m_network; }
    Scheduler& scheduler() const { return m_scheduler; }
    // The hold on the audio devices that the player and the recorder share.
    AudioSession& audio() const { return m_audio; }

    // The learner's progress; every assignment saves it.
    const LearnerProgress& progress() const { return m_progress; }
    void setProgress(LearnerProgress progress);
    // Writes the progress file; a failure shows as progressSaveFailed and in the log.
    void saveProgress();
    bool progressSaveFailed() const { return m_progressSaveFailed; }
    // The user defaults can't keep what was last set (the settings, the consent, the
    // onboarding's end): they hold for this run only.
    bool settingsSaveFailed() const { return m_defaults.savingFails(); }
    // What the Speak home says while the progress or the settings can't be saved; empty
    // while both can.
    QString saveNotice() const;

    // Persisted in the user defaults by their setters.
    const Settings& settings() const { return m_settings; }
    void setSettings(Settings settings);
    bool showRomaji() const { return m_showRomaji; }
    void setShowRomaji(bool show);
    const QMap<QString, LessonPosition>& positions() const { return m_positions; }
    void setPositions(QMap<QString, LessonPosition> positions);
    void savePositions();
    static QMap<QString, LessonPosition> loadPositions(const UserDefaults& defaults);
    const std::optional<Date>& restingUntil() const { return m_restingUntil; }
    void setRestingUntil(std::optional<Date> until);
    bool onboarded() const { return m_onboarded; }
    void setOnboarded(bool onboarded);
    bool firstCoffeeSkipped() const { return m_firstCoffeeSkipped; }
    void setFirstCoffeeSkipped(bool skipped);
    const DataConsent& consent() const { return m_consent; }
    void setConsent(DataConsent consent);
    const QSet<QString>& talkDone() const { return m_talkDone; }
    void setTalkDone(QSet<QString> done);

    // Talk.
    // The Talk client the services brought, or the one the Talk feature made on first
    // use (TalkServices::client); none before.
    const std::shared_ptr<TalkClient>& talkClient() const { return m_talkClient; }
    void setTalkClient(std::shared_ptr<TalkClient> client) { m_talkClient = std::move(client); }
    // The Talk scenes, the catalog at start.
    const QList<TalkSceneInfo>& talkScenes() const { return m_talkScenes; }
    void setTalkScenes(QList<TalkSceneInfo> scenes);
    const QList<Route>& talkPath() const { return m_talkPath; }
    void setTalkPath(QList<Route> path);
    bool showTalkConsent() const { return m_showTalkConsent; }
    void setShowTalkConsent(bool show);
    std::optional<QString> pendingTalkScene;

    // Talk services (main thread).
    // Why Talk can't run now, the first reason that applies; none when it can.
    std::optional<TalkBlock> talkBlock() const;
    // The sentence of a block, with the end of a speech rest worded from the real end.
    QString talkBlockMessage(TalkBlock block, const std::optional<QString>& partnerName) const;
    // The notice at the top of the Talk list; none when Talk can run.
    std::optional<TalkNotice> talkNotice() const;
    // One row per Talk scene, in catalog order.
    QList<TalkRow> talkRows() const;
    bool isTalkSceneOpen(const QString& id) const;
    std::optional<TalkSceneInfo> talkScene(const QString& id) const;
    // The partner's name as the course's cast gives it, else the scene's own.
    QString talkPartnerName(const TalkSceneInfo& scene) const;
    // Opens an open scene on the Talk tab, or asks for Talk consent first.
    Q_INVOKABLE void openTalkScene(const QString& id);
    // A "say" card for each phrase that has none, saving after each.
    void addKeptToReview(const QList<Phrase>& phrases);
    void markTalkSceneDone(const QString& id);
    // "until tomorrow" or "until" and the time the speech checks' rest ends.
    QString restingUntilWords() const;

private:
    // Keeps a timer on the end of the speaking checks' rest, which emits restingEnded.
    void watchRestingEnd();
    Scheduler::TimerId m_restingEndTimer = 0;

public:
    // Navigation.
    AppTab tab() const { return m_tab; }
    void setTab(AppTab tab);
    const QList<Route>& speakPath() const { return m_speakPath; }
    void setSpeakPath(QList<Route> path);
    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool show);
    SettingsTab settingsTab() const { return m_settingsTab; }
    void setSettingsTab(SettingsTab tab);
    bool replayingOnboarding() const { return m_replayingOnboarding; }
    void setReplayingOnboarding(bool replaying);
    // A sheet or a menu has the keyboard: the window's content does not.
    bool sheetOrMenuOpen() const { return m_sheetOrMenuOpen; }
    void setSheetOrMenuOpen(bool open);

    // Goes to the Speak section and pushes the route, unless it is already on top.
    void open(const Route& route);
    // Replaces a lesson on top of the Speak path with the given lesson, or pushes it.
    void openNextLesson(const QString& lessonID);
    Q_INVOKABLE void goBack();
    void openSettings(std::optional<SettingsTab> tab = std::nullopt);
    // Ends the first-run onboarding or its replay; a first run that was not skipped
    // goes on to the lesson to take next.
    void finishOnboarding(bool skipped, bool reachedCoffee);
    // Marks every unit that has become open as opened in the progress, saving each.
    void recordOpenedUnits();
    // Leaving the active state interrupts a recording; coming back reads the
    // microphone again and runs the daily update check.
    void scenePhaseChanged(Qt::ApplicationState state);
    static bool mayCheckForUpdates(const LaunchOptions& options, const QProcessEnvironment& environment);

    // Speaking availability.
    MicStatus micStatus() const { return m_micStatus; }
    void setMicStatus(MicStatus status);
    bool cantTalkForNow() const { return m_cantTalkForNow; }
    void setCantTalkForNow(bool on);
    bool checksDown() const { return m_checksDown; }
    void setChecksDown(bool down);
    bool noMicrophone() const { return m_noMicrophone; }
    void setNoMicrophone(bool none);
    bool showConsentSheet() const { return m_showConsentSheet; }
    void setShowConsentSheet(bool show);
    bool showMicSheet() const { return m_showMicSheet; }
    void setShowMicSheet(bool show);
    std::optional<bool> lastCheckOnMain;

    bool isResting() const;
    // Speaking items are said in the head instead of recorded and checked.
    bool saysInHead() const;
    // The sentence shown beside the in-head controls; none when no reason has one.
    std::optional<QString> inHeadNote() const;
    // Asks the recognizer whether the checks can be reached.
    Async<> refreshChecksDown();
    void answerSpeechConsent(DataConsent::Answer answer);
    Q_INVOKABLE void agreeToSpeechChecks() { answerSpeechConsent(DataConsent::Answer::agreed); }
    Q_INVOKABLE void declineSpeechChecks() { answerSpeechConsent(DataConsent::Answer::declined); }
    bool shouldShowMicSheet() const;
    // The Talk answer: agreeing goes on to the scene that waited for it, if any;
    // both close the Talk consent sheet and forget the waiting scene.
    Q_INVOKABLE void agreeToTalk();
    Q_INVOKABLE void declineTalk();
    // Closing the Talk consent sheet without an answer forgets the waiting scene.
    Q_INVOKABLE void closeTalkConsent();
    Q_INVOKABLE void markMicSheetSeen();

    // Review.
    // The course's phrases with a card in the deck, in course order.
    QList<Phrase> metPhrases() const;
    ReviewDue due() const;

    // Waveform peaks, 14 a second (at least 6), kept for the whole run once computed.
    // A course line's recording at natural or slow speed; empty without a recording.
    QList<float> peaks(const QString& lineID, bool slow);
    // Any audio file; empty when it can't be read (and tried again next time).
    QList<float> peaks(const QUrl& file);
    // The number of peaks for a recording of that many seconds; 14 when unknown.
    static qint64 peakCount(std::optional<double> seconds);

    // The place a lesson screen, a unit or a Talk scene is pictured in; none without a
    // photograph. The demo place of the launch options, when set, wins.
    std::optional<Place> place(const Lesson& lesson, const Unit& unit) const;
    std::optional<Place> place(const Unit& unit) const;
    std::optional<Place> place(const TalkSceneInfo& scene) const;

    // Kept first words.
    const QList<FirstWord>& firstWords() const { return m_firstWords; }
    void setFirstWords(QList<FirstWord> words);
    void removeFirstWord(const FirstWord& word);

    // The screens that run, held weakly so that each ends with its screen.
    QPointer<QObject> activeOnboarding;
    QPointer<QObject> activeLesson;
    QPointer<QObject> activeReview;
    QPointer<QObject> activeTalk;

    // Names for the views.
    QString tabName() const { return AppTabs::rawValue(m_tab); }
    void setTabName(const QString& name);
    QString settingsTabName() const { return SettingsTabs::rawValue(m_settingsTab); }
    void setSettingsTabName(const QString& name);
    QString micStatusName() const { return MicStatuses::rawValue(m_micStatus); }
    Q_INVOKABLE void openSettingsTab(const QString& name);
    // The automatic once-a-day update evaluation, when this run allows it: on becoming
    // active and when the root view comes on screen.
    Q_INVOKABLE void evaluateUpdatesIfAllowed();

signals:
    void progressChanged();
    void progressSaveFailedChanged();
    void settingsSaveFailedChanged();
    void saveNoticeChanged();
    void settingsChanged();
    void showRomajiChanged();
    void positionsChanged();
    void restingUntilChanged();
    // The speaking checks' rest has ended with the passing of time (isResting turned false).
    void restingEnded();
    void onboardedChanged();
    void firstCoffeeSkippedChanged();
    void consentChanged();
    void talkDoneChanged();
    void talkScenesChanged();
    void talkPathChanged();
    void showTalkConsentChanged();
    void tabChanged();
    void speakPathChanged();
    void showSettingsChanged();
    void settingsTabChanged();
    void replayingOnboardingChanged();
    void micStatusChanged();
    void cantTalkForNowChanged();
    void checksDownChanged();
    void noMicrophoneChanged();
    void showConsentSheetChanged();
    void showMicSheetChanged();
    void firstWordsChanged();
    void sheetOrMenuOpenChanged();

private:
    void setProgressSaveFailed(bool failed);
    void saveConsentIfAllowed();
    static Async<> evaluateUpdates(QPointer<AppModel> self);
    static Async<> probeChecks(QPointer<AppModel> self);

    LaunchOptions m_options;
    Calendar m_calendar;
    Clock m_clock;
    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
    AudioSession& m_audio;
    std::shared_ptr<AudioSink> m_output;
    CourseAudio m_courseAudio;
    std::shared_ptr<TakeStore> m_takes;
    bool m_persists = true;
    ProgressStore m_store;
    QString m_firstWordsFolder;
    QList<FirstWord> m_firstWords;
    QString m_shareRoot;
    Course m_course;
    LearnerProgress m_progress;
    bool m_canSaveProgress = true;
    bool m_progressSaveFailed = false;
    Settings m_settings;
    bool m_showRomaji = true;
    DataConsent m_consent;
    QMap<QString, LessonPosition> m_positions;
    QSet<QString> m_talkDone;
    QNetworkAccessManager* m_network = nullptr;
    std::shared_ptr<TalkClient> m_talkClient;
    QList<TalkSceneInfo> m_talkScenes = TalkSceneInfo::catalog();
    std::optional<Date> m_restingUntil;
    bool m_onboarded = false;
    bool m_firstCoffeeSkipped = false;
    Player* m_player = nullptr;
    Recorder* m_recorder = nullptr;
    std::unique_ptr<Recognizer> m_recognizer;
    std::unique_ptr<MicrophoneAccess> m_microphone;
    MicStatus m_micStatus = MicStatus::undetermined;
    std::unique_ptr<UpdateChecks> m_updates;

    QList<Route> m_talkPath;
    bool m_showTalkConsent = false;
    AppTab m_tab = AppTab::speak;
    QList<Route> m_speakPath;
    bool m_showSettings = false;
    SettingsTab m_settingsTab = SettingsTab::general;
    bool m_replayingOnboarding = false;
    bool m_sheetOrMenuOpen = false;
    bool m_cantTalkForNow = false;
    bool m_checksDown = false;
    bool m_noMicrophone = false;
    bool m_showConsentSheet = false;
    bool m_showMicSheet = false;
    bool m_micSheetShownOnce = false;
    QHash<QString, QList<float>> m_peakCache;
};
