/*
 * AppModel holds the app's shared state: course, progress, settings, consent, lesson positions,
 * navigation paths and the flags that decide whether speaking is checked or said in the head. The
 * constructor fills every field straight from the store, the defaults and the launch options, and
 * takes over the platform services. Later changes go through setters built on assign, which
 * signals only on a real change; most then write to the defaults, but only when m_persists is set,
 * which it is not in screen mode. Progress is written through the store, and failures show up in
 * saveNotice. Asynchronous checks hold the model through a QPointer and stop if it is gone.
 */
#include "AppModel.h"

#include "AppServices.h"
#include "AudioSession.h"
#include "FirstWords.h"
#include "HomeModel.h"
#include "Logging.h"
#include "PlaceLookups.h"
#include "ServerRecognizer.h"
#include "Task.h"
#include "Waveform.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

// Keys in the user defaults. Each one is also listed in persistedKeys, so a fresh launch removes
// it.
constexpr QLatin1String restingUntilKey{"nalo.restingUntil"};
constexpr QLatin1String micSheetSeenKey{"nalo.micSheetSeen"};
constexpr QLatin1String onboardedKey{"nalo.onboarded"};
constexpr QLatin1String firstCoffeeSkippedKey{"nalo.firstCoffeeSkipped"};
constexpr QLatin1String positionsKey{"nalo.positions"};
constexpr QLatin1String talkDoneKey{"nalo.talkDone"};

// Notifies only on a change; the caller persists either way.
template <class T, class Signal>
void assign(AppModel* model, T& field, T value, Signal changed)
{
    if (field == value) return;
    field = std::move(value);
    emit(model->*changed)();
}

// The model owns a service object from here on, as one of its children.
template <class T>
T* adopt(std::unique_ptr<T> object, QObject* owner)
{
    T* adopted = object.release();
    // A null service stays null. A non-null one becomes a QObject child and is deleted with the
    // model.
    if (adopted) adopted->setParent(owner);
    return adopted;
}

QString parentFolder(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

}

const QStringList& AppModel::persistedKeys()
{
    // Built once, on first use. A fresh launch removes every key listed here.
    static const QStringList keys{
        QString(Settings::key),         QString(Settings::showRomajiKey), QString(positionsKey),
        QString(restingUntilKey),       QString(micSheetSeenKey),         QString(onboardedKey),
        QString(firstCoffeeSkippedKey), QString(DataConsent::key),        QString(talkDoneKey)};
    return keys;
}

// Builds the services from the platform and the take store, then delegates to the constructor that
// takes ready-made services.
AppModel::AppModel(LaunchOptions options, Course course, UserDefaults& defaults, ProgressStore store, TakeStore takes,
                   Calendar calendar, Clock clock, Platform platform, QObject* parent)
    : AppModel(options, std::move(course), defaults, std::move(store), std::move(calendar), std::move(clock),
               makeAppServices(options, defaults, std::move(takes), std::move(platform)), parent)
{}

AppModel::AppModel(LaunchOptions options, Course course, UserDefaults& defaults, ProgressStore store, Calendar calendar,
                   Clock clock, AppServices services, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_calendar(std::move(calendar)),
      m_clock(std::move(clock)),
      m_defaults(defaults),
      m_scheduler(services.platform.scheduler),
      m_audio(services.platform.audio),
      m_output(std::move(services.platform.output)),
      m_courseAudio(std::move(services.platform.courseAudio)),
      m_takes(std::move(services.takes))
{
    // Every value goes straight into its field: no setter runs, nothing is written back.
    m_persists = !m_options.screen.has_value();

    m_store = std::move(store);
    // In screen mode the progress file goes to a new temp folder under a random id, so each run
    // starts from an empty file of its own.
    if (m_options.screen)
        m_store.url = QDir::tempPath() + QStringLiteral("/NaloScreens/")
                      + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("/progress.json");
    // Unit ids are taken from the course in use, replacing any the store already had.
    m_store.unitIDs.clear();
    for (const Unit& unit : course.units())
        m_store.unitIDs.append(unit.id);

    // Without a place for the progress file the kept first words have none either.
    m_firstWordsFolder = m_store.url.isEmpty() ? QString() : parentFolder(m_store.url) + QStringLiteral("/First words");
    const FirstWords firstWords{m_firstWordsFolder};

    // A fresh launch clears the progress store, the persisted defaults, the takes and the
    // first-words folder before anything is loaded.
    if (m_options.fresh) {
        m_store.reset();
        for (const QString& key : persistedKeys())
            m_defaults.removeObject(key);
        m_takes->clear();
        if (!m_firstWordsFolder.isEmpty()) (void)firstWords.clear();
    }
    if (!m_firstWordsFolder.isEmpty()) m_firstWords = firstWords.load();

    const QFileInfo takeFolder(m_takes->directory());
    // The share folder sits next to the take folder, named after it. Worked: takes in /x/Takes
    // give /x/NaloShare-Takes. Both are emptied on every start.
    m_shareRoot = takeFolder.absolutePath() + QStringLiteral("/NaloShare-") + takeFolder.fileName();
    m_takes->clear();
    (void)removeItem(m_shareRoot);

    m_course = std::move(course);

    // If the progress file cannot be loaded, saving stays refused for the whole run. The failure
    // flag starts set, so the save notice shows at once.
    const ProgressStore::Loaded loaded = m_store.load();
    m_progress = loaded.progress;
    m_canSaveProgress = loaded.ok;
    m_progressSaveFailed = !loaded.ok;

    m_settings = Settings::load(m_defaults);
    m_showRomaji = Settings::loadShowRomaji(m_defaults);

    // A consent override from the launch options comes first. Screen mode otherwise agrees to
    // everything, except on the onboarding and consent screens, which start unasked. Otherwise the
    // stored answers are used.
    if (const auto fixed = m_options.consent ? DataConsent::fromOverride(*m_options.consent) : std::nullopt)
        m_consent = *fixed;
    else if (m_options.screen) {
        const bool asks =
            *m_options.screen == QLatin1String("onboarding") || *m_options.screen == QLatin1String("consent");
        const auto answer = asks ? DataConsent::Answer::unasked : DataConsent::Answer::agreed;
        m_consent = {answer, answer};
    } else
        m_consent = DataConsent::load(m_defaults);

    m_positions = loadPositions(m_defaults);

    // Finished talk scenes are read only when persisting; in screen mode the set starts empty.
    if (m_persists) {
        const QStringList done = m_defaults.stringArray(talkDoneKey).value_or(QStringList{});
        m_talkDone = QSet<QString>(done.begin(), done.end());
    }

    m_network = adopt(std::move(services.network), this);
    m_talkClient = std::move(services.talkClient);

    m_restingUntil = m_defaults.date(restingUntilKey);
    // A rest of more than a day can only come from a bad reply: it would silence the
    // checks for as long as it says. Cut it to the longest rest a reply may ask for.
    const Date longestRest = now().addingSeconds(double(ServerRecognizer::maxRetryAfter));
    // Worked: a stored rest ending far in the future is cut to now plus maxRetryAfter seconds; an
    // earlier end is kept.
    if (m_restingUntil && *m_restingUntil > longestRest) m_restingUntil = longestRest;

    // Screen mode shows onboarding only on its own screen, and always treats the first coffee as
    // not skipped.
    if (m_options.screen) {
        m_onboarded = *m_options.screen != QLatin1String("onboarding");
        m_firstCoffeeSkipped = false;
    } else {
        m_onboarded = m_defaults.boolValue(onboardedKey);
        m_firstCoffeeSkipped = m_defaults.boolValue(firstCoffeeSkippedKey);
    }

    m_player = adopt(std::move(services.player), this);
    m_recorder = adopt(std::move(services.recorder), this);
    m_recognizer = std::move(services.recognizer);
    m_microphone = std::move(services.microphone);
    m_micStatus = m_microphone->status();

    m_updates = std::move(services.updates);
    // A failure of either kind changes the save notice, so both signals also raise
    // saveNoticeChanged.
    connect(this, &AppModel::progressSaveFailedChanged, this, &AppModel::saveNoticeChanged);
    connect(this, &AppModel::settingsSaveFailedChanged, this, &AppModel::saveNoticeChanged);
    m_defaults.watchSaving(this, [this] { emit settingsSaveFailedChanged(); });
    connect(this, &AppModel::restingUntilChanged, this, &AppModel::watchRestingEnd);
    // Called once here for the resting end loaded above; later changes reach it through the
    // connection.
    watchRestingEnd();
}

AppModel::~AppModel()
{
    // The scheduler holds the resting-end callback, so it is cancelled before the model goes.
    if (m_restingEndTimer) m_scheduler.cancel(m_restingEndTimer);
}

// Progress.

void AppModel::setProgress(LearnerProgress progress)
{
    // Progress is saved even when unchanged, so a retry clears an earlier failure once the write
    // succeeds.
    assign(this, m_progress, std::move(progress), &AppModel::progressChanged);
    saveProgress();
}

void AppModel::saveProgress()
{
    // A store that failed to load is never written; every save attempt just keeps the failure flag
    // set.
    if (!m_canSaveProgress) {
        setProgressSaveFailed(true);
        return;
    }
    const auto saved = m_store.save(m_progress);
    if (!saved) {
        qCCritical(lcProgress, "progress not saved: %s", qUtf8Printable(saved.error()));
        setProgressSaveFailed(true);
        return;
    }
    setProgressSaveFailed(false);
}

void AppModel::setProgressSaveFailed(bool failed)
{
    assign(this, m_progressSaveFailed, failed, &AppModel::progressSaveFailedChanged);
}

QString AppModel::saveNotice() const
{
    // A progress failure is reported ahead of a settings failure. An empty string means nothing to
    // report.
    if (m_progressSaveFailed) return QStringLiteral("Your progress can\u2019t be saved right now.");
    if (settingsSaveFailed()) return QStringLiteral("Your settings can\u2019t be saved right now.");
    return {};
}

QList<Phrase> AppModel::metPhrases() const
{
    // Phrase ids are parsed from the deck's card keys, so a phrase with several cards is counted
    // once. Cards that do not parse as phrases are skipped. The result follows the course's phrase
    // order.
    QSet<QString> met;
    for (auto it = m_progress.deck.cards.cbegin(); it != m_progress.deck.cards.cend(); ++it)
        if (const auto phrase = ReviewItemID::parsePhrase(it.key())) met.insert(phrase->phraseID);
    QList<Phrase> phrases;
    for (const Phrase& phrase : m_course.phrases())
        if (met.contains(phrase.id)) phrases.append(phrase);
    return phrases;
}

ReviewDue AppModel::due() const
{
    return ReviewDue::of(m_course, m_progress.deck, now(), m_calendar);
}

std::optional<Place> AppModel::place(const Lesson& lesson, const Unit& unit) const
{
    return PlaceLookups::place(lesson, unit, m_options);
}

std::optional<Place> AppModel::place(const Unit& unit) const
{
    return PlaceLookups::place(unit, m_options);
}

std::optional<Place> AppModel::place(const TalkSceneInfo& scene) const
{
    return PlaceLookups::place(scene, m_course.units(), m_options);
}

void AppModel::setFirstWords(QList<FirstWord> words)
{
    assign(this, m_firstWords, std::move(words), &AppModel::firstWordsChanged);
}

QList<float> AppModel::peaks(const QString& lineID, bool slow)
{
    // The cache key joins the line id with its speed, so the natural and slow clips are cached
    // apart.
    const QString key = lineID + (slow ? QStringLiteral("|slow") : QStringLiteral("|natural"));
    if (const auto cached = m_peakCache.constFind(key); cached != m_peakCache.cend()) return *cached;
    const auto clip = m_courseAudio.url(lineID, slow ? AudioSpeed::slow : AudioSpeed::natural);
    // A line with no clip returns an empty list and caches nothing, so a later call tries again.
    if (!clip) return {};
    QList<float> computed = peaks(*clip);
    m_peakCache.insert(key, computed);
    return computed;
}

QList<float> AppModel::peaks(const QUrl& file)
{
    const QString key = QStringLiteral("file|") + file.path();
    if (const auto cached = m_peakCache.constFind(key); cached != m_peakCache.cend()) return *cached;
    const auto computed = Waveform::peaks(file.toLocalFile(), peakCount(m_player->fileDuration(file)));
    // A failed or empty waveform is not cached, so the next call tries again.
    if (!computed || computed->empty()) return {};
    QList<float> list(computed->begin(), computed->end());
    m_peakCache.insert(key, list);
    return list;
}

qint64 AppModel::peakCount(std::optional<double> seconds)
{
    // Fourteen peaks per second, six at the least; an unknown length counts as one second. Worked:
    // 2.5 s gives 35, 0.3 s rounds to 4 and is raised to 6, and no length gives 14.
    const double count = std::round(14 * seconds.value_or(1.0));
    // A length that is not a number gives the fewest.
    return count >= 6 ? qint64(count) : 6;
}

void AppModel::removeFirstWord(const FirstWord& word)
{
    // A first word playing under the id "first-" plus its phrase id is stopped before its file is
    // removed. The removal's result is not checked; the word leaves the list either way.
    if (m_player->playingID() == QStringLiteral("first-") + word.phraseID) m_player->stop();
    (void)FirstWords{m_firstWordsFolder}.remove(word);
    QList<FirstWord> kept = m_firstWords;
    kept.removeAll(word);
    setFirstWords(std::move(kept));
}

// Persisted state.

void AppModel::setSettings(Settings settings)
{
    assign(this, m_settings, std::move(settings), &AppModel::settingsChanged);
    // Settings are saved only when persisting; the field and its signal change in every mode.
    if (m_persists) m_settings.save(m_defaults);
}

void AppModel::setShowRomaji(bool show)
{
    assign(this, m_showRomaji, show, &AppModel::showRomajiChanged);
    if (m_persists) m_defaults.setBool(QString(Settings::showRomajiKey), show);
}

void AppModel::setPositions(QMap<QString, LessonPosition> positions)
{
    assign(this, m_positions, std::move(positions), &AppModel::positionsChanged);
    savePositions();
}

void AppModel::savePositions()
{
    if (!m_persists) return;
    const QJsonObject json = Json::encode(m_positions).toObject();
    // Positions are stored as one compact JSON object under a single key, keyed by lesson id.
    m_defaults.setData(positionsKey, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QMap<QString, LessonPosition> AppModel::loadPositions(const UserDefaults& defaults)
{
    // A missing value, unparseable bytes and a map that does not decode all give an empty map, so
    // one bad entry drops every stored position.
    const auto bytes = defaults.data(positionsKey);
    if (!bytes) return {};
    const auto object = Json::parseObject(*bytes);
    if (!object) return {};
    return Json::decode<QMap<QString, LessonPosition>>(*object).value_or(QMap<QString, LessonPosition>{});
}

void AppModel::setRestingUntil(std::optional<Date> until)
{
    assign(this, m_restingUntil, until, &AppModel::restingUntilChanged);
    // A rest end is written when set and the key removed when cleared, so no stale end survives a
    // restart.
    if (!m_persists) return;
    if (until)
        m_defaults.setDate(restingUntilKey, *until);
    else
        m_defaults.removeObject(restingUntilKey);
}

void AppModel::setOnboarded(bool onboarded)
{
    assign(this, m_onboarded, onboarded, &AppModel::onboardedChanged);
    if (m_persists) m_defaults.setBool(onboardedKey, onboarded);
}

void AppModel::setFirstCoffeeSkipped(bool skipped)
{
    assign(this, m_firstCoffeeSkipped, skipped, &AppModel::firstCoffeeSkippedChanged);
    if (m_persists) m_defaults.setBool(firstCoffeeSkippedKey, skipped);
}

void AppModel::setConsent(DataConsent consent)
{
    assign(this, m_consent, consent, &AppModel::consentChanged);
    saveConsentIfAllowed();
}

void AppModel::saveConsentIfAllowed()
{
    // Consent is stored only when persisting and when no launch override fixed it, so an override
    // never overwrites the learner's own answers.
    if (m_persists && !m_options.consent) m_consent.save(m_defaults);
}

void AppModel::setTalkDone(QSet<QString> done)
{
    assign(this, m_talkDone, std::move(done), &AppModel::talkDoneChanged);
    if (!m_persists) return;
    // Sorted before storing, so equal sets are always written as the same list.
    QStringList sorted(m_talkDone.begin(), m_talkDone.end());
    std::sort(sorted.begin(), sorted.end());
    m_defaults.setStringArray(talkDoneKey, sorted);
}

// Talk.

void AppModel::setTalkScenes(QList<TalkSceneInfo> scenes)
{
    assign(this, m_talkScenes, std::move(scenes), &AppModel::talkScenesChanged);
}

void AppModel::setTalkPath(QList<Route> path)
{
    assign(this, m_talkPath, std::move(path), &AppModel::talkPathChanged);
}

void AppModel::setShowTalkConsent(bool show)
{
    assign(this, m_showTalkConsent, show, &AppModel::showTalkConsentChanged);
}

// Navigation.

void AppModel::setTab(AppTab tab)
{
    assign(this, m_tab, tab, &AppModel::tabChanged);
}

void AppModel::setTabName(const QString& name)
{
    // A name that matches no tab is ignored, leaving the current tab as it is.
    if (const auto tab = AppTabs::fromRawValue(name)) setTab(*tab);
}

void AppModel::setSpeakPath(QList<Route> path)
{
    assign(this, m_speakPath, std::move(path), &AppModel::speakPathChanged);
}

void AppModel::setShowSettings(bool show)
{
    assign(this, m_showSettings, show, &AppModel::showSettingsChanged);
}

void AppModel::setSettingsTab(SettingsTab tab)
{
    assign(this, m_settingsTab, tab, &AppModel::settingsTabChanged);
}

void AppModel::setSettingsTabName(const QString& name)
{
    if (const auto tab = SettingsTabs::fromRawValue(name)) setSettingsTab(*tab);
}

void AppModel::setReplayingOnboarding(bool replaying)
{
    assign(this, m_replayingOnboarding, replaying, &AppModel::replayingOnboardingChanged);
}

void AppModel::open(const Route& route)
{
    // Switches to the speak tab first. A route already on top is not pushed again, so opening the
    // same screen twice leaves the path as it is.
    setTab(AppTab::speak);
    if (!m_speakPath.isEmpty() && m_speakPath.last() == route) return;
    QList<Route> path = m_speakPath;
    path.append(route);
    setSpeakPath(std::move(path));
}

void AppModel::openNextLesson(const QString& lessonID)
{
    QList<Route> path = m_speakPath;
    // The top lesson is replaced rather than stacked, so going back skips the finished lesson.
    if (!path.isEmpty() && path.last().kind == Route::Kind::lesson) path.removeLast();
    path.append(Route::lesson(lessonID));
    setSpeakPath(std::move(path));
}

void AppModel::goBack()
{
    // Going back from an empty path does nothing.
    if (m_speakPath.isEmpty()) return;
    QList<Route> path = m_speakPath;
    path.removeLast();
    setSpeakPath(std::move(path));
}

void AppModel::openSettings(std::optional<SettingsTab> tab)
{
    if (tab) setSettingsTab(*tab);
    setShowSettings(true);
}

void AppModel::openSettingsTab(const QString& name)
{
    openSettings(SettingsTabs::fromRawValue(name));
}

void AppModel::finishOnboarding(bool skipped, bool reachedCoffee)
{
    const bool replay = m_replayingOnboarding;
    // Skipping before the coffee step marks the first coffee as skipped, except during a replay.
    // Any other finish clears the mark.
    if (skipped && !reachedCoffee) {
        if (!replay) setFirstCoffeeSkipped(true);
    } else {
        setFirstCoffeeSkipped(false);
    }
    setOnboarded(true);
    setReplayingOnboarding(false);
    setTab(AppTab::speak);
    setSpeakPath({});
    // After a replay or a skip the path stays at the speak root. A first run completed in full
    // opens the learner's current lesson, if there is one.
    if (replay || skipped) return;
    const HomeModel home(m_course, m_progress);
    if (home.current) open(Route::lesson(home.current->lesson.id));
}

void AppModel::recordOpenedUnits()
{
    const HomeModel home(m_course, m_progress);
    for (const HomeModel::UnitRow& row : home.units) {
        // The first row and rows already recorded are skipped. Each newly opened unit signals and
        // saves on its own.
        if (!row.isOpen || row.index < 1 || m_progress.openedUnits.contains(row.unit.id)) continue;
        m_progress.openUnit(row.unit.id);
        emit progressChanged();
        saveProgress();
    }
}

void AppModel::scenePhaseChanged(Qt::ApplicationState state)
{
    // Leaving the active state interrupts any recording. Returning reads the microphone status
    // again and may check for updates.
    if (state != Qt::ApplicationActive) {
        if (m_recorder->isRecording()) m_recorder->interrupt();
        return;
    }
    setMicStatus(m_microphone->status());
    evaluateUpdatesIfAllowed();
}

void AppModel::evaluateUpdatesIfAllowed()
{
    if (m_updates && mayCheckForUpdates(m_options, QProcessEnvironment::systemEnvironment()))
        startTask(m_scheduler, evaluateUpdates(this));
}

// The model may be gone before the task runs or while it waits, so it is reached only through the
// guarded pointer.
Async<> AppModel::evaluateUpdates(QPointer<AppModel> self)
{
    if (!self || !self->m_updates) co_return;
    co_await self->m_updates->evaluate();
}

bool AppModel::mayCheckForUpdates(const LaunchOptions& options, const QProcessEnvironment& environment)
{
    // Screen, walk and fake launches never check, nor does a run whose environment has any key
    // starting with XCTest.
    if (options.screen || options.walk || options.fakeTalk || options.fakeHeard) return false;
    const QStringList keys = environment.keys();
    return std::none_of(keys.begin(), keys.end(), [](const QString& key) { return key.startsWith(u"XCTest"); });
}

// Speaking availability.

void AppModel::setMicStatus(MicStatus status)
{
    assign(this, m_micStatus, status, &AppModel::micStatusChanged);
}

void AppModel::setSheetOrMenuOpen(bool open)
{
    assign(this, m_sheetOrMenuOpen, open, &AppModel::sheetOrMenuOpenChanged);
}

void AppModel::setCantTalkForNow(bool on)
{
    assign(this, m_cantTalkForNow, on, &AppModel::cantTalkForNowChanged);
}

void AppModel::setChecksDown(bool down)
{
    assign(this, m_checksDown, down, &AppModel::checksDownChanged);
}

void AppModel::setNoMicrophone(bool none)
{
    assign(this, m_noMicrophone, none, &AppModel::noMicrophoneChanged);
}

void AppModel::setShowConsentSheet(bool show)
{
    assign(this, m_showConsentSheet, show, &AppModel::showConsentSheetChanged);
}

void AppModel::setShowMicSheet(bool show)
{
    assign(this, m_showMicSheet, show, &AppModel::showMicSheetChanged);
}

bool AppModel::isResting() const
{
    return m_restingUntil && now() < *m_restingUntil;
}

bool AppModel::saysInHead() const
{
    // Any single reason is enough to say lines in the head.
    return m_settings.cantTalk || m_cantTalkForNow || m_micStatus == MicStatus::denied || isResting() || m_checksDown
           || m_noMicrophone || m_consent.speech == DataConsent::Answer::declined;
}

std::optional<QString> AppModel::inHeadNote() const
{
    // Only four reasons carry a note, in this order of precedence. The cant-talk setting, a denied
    // microphone and a rest return none.
    if (m_noMicrophone)
        return QStringLiteral("This computer has no microphone. Plug one in, or say each line in your head.");
    if (m_consent.speech == DataConsent::Answer::declined)
        return QStringLiteral("Speaking checks are off. You can turn them on in Settings.");
    if (m_checksDown)
        return QStringLiteral("Speaking checks can’t be reached right now, so say each line in your head.");
    if (m_cantTalkForNow) return QStringLiteral("Saying it in your head for now.");
    return std::nullopt;
}

Async<> AppModel::refreshChecksDown()
{
    return probeChecks(this);
}

Async<> AppModel::probeChecks(QPointer<AppModel> self)
{
    if (!self) co_return;
    // The pointer is checked again after the await, because the model may have been destroyed
    // while the recognizer answered.
    const bool available = co_await self->m_recognizer->isAvailable();
    if (self) self->setChecksDown(!available);
}

void AppModel::answerSpeechConsent(DataConsent::Answer answer)
{
    // The field is set directly and the signal always fires, even when the answer is unchanged;
    // the sheet is then closed.
    m_consent.speech = answer;
    emit consentChanged();
    saveConsentIfAllowed();
    setShowConsentSheet(false);
}

bool AppModel::shouldShowMicSheet() const
{
    // The sheet shows only while access is denied and has not been seen: in memory for a run that
    // does not persist, in the defaults otherwise.
    return m_micStatus == MicStatus::denied && !m_micSheetShownOnce && !m_defaults.boolValue(micSheetSeenKey);
}

void AppModel::agreeToTalk()
{
    m_consent.talk = DataConsent::Answer::agreed;
    emit consentChanged();
    saveConsentIfAllowed();
    // The waiting scene is copied before it is cleared; only then, if there was one, does the
    // model switch to the talk tab and open that scene.
    const std::optional<QString> waiting = pendingTalkScene;
    setShowTalkConsent(false);
    pendingTalkScene.reset();
    if (!waiting) return;
    setTab(AppTab::talk);
    setTalkPath({Route::talk(*waiting)});
}

void AppModel::declineTalk()
{
    m_consent.talk = DataConsent::Answer::declined;
    emit consentChanged();
    saveConsentIfAllowed();
    closeTalkConsent();
}

void AppModel::closeTalkConsent()
{
    setShowTalkConsent(false);
    pendingTalkScene.reset();
}

void AppModel::markMicSheetSeen()
{
    // Seen is stored only when persisting; otherwise it is remembered for this run alone.
    if (m_persists)
        m_defaults.setBool(micSheetSeenKey, true);
    else
        m_micSheetShownOnce = true;
    setShowMicSheet(false);
}
