#pragma once
#include "Async.h"
#include "Course.h"
#include "Line.h"
#include "OnboardingMarks.h"
#include "Phrase.h"
#include "RecordedTake.h"
#include "Scheduler.h"
#include "SpaceToTalk.h"
#include "SpeakingSession.h"
#include "SpeechOutcome.h"
#include "Task.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;

// One run of the first-run onboarding: the ten beats, the marks the drawings animate
// from, the spoken answers of the two order beats, the takes and the way out. Made by
// the onboarding screen, which owns it while it is shown. Main thread only.
//
// The stage and the one-column layout only bind to this object: every derived value
// and every text they show is computed here.
class OnboardingFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding screen")
    Q_PROPERTY(Beat beat READ beat NOTIFY beatChanged)
    Q_PROPERTY(int beatIndex READ beatIndex NOTIFY beatChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
    Q_PROPERTY(bool saidInHead READ saidInHead NOTIFY saidInHeadChanged)
    Q_PROPERTY(SpeakingSession* speaking READ speaking NOTIFY speakingChanged)
    // The case of the last judged outcome on this beat ("understood", "close", …); empty for none.
    Q_PROPERTY(QString outcomeName READ outcomeName NOTIFY outcomeChanged)
    Q_PROPERTY(QString hint READ hintText NOTIFY hintChanged)
    Q_PROPERTY(QString note READ noteText NOTIFY noteChanged)
    Q_PROPERTY(QList<int> offWords READ offWordList NOTIFY offWordsChanged)
    Q_PROPERTY(qint64 misses READ misses NOTIFY missesChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged)
    // null until the self check is answered, then true ("Yes") or false ("Not yet").
    Q_PROPERTY(QVariant marked READ markedValue NOTIFY markedChanged)
    Q_PROPERTY(bool kept READ kept NOTIFY keptChanged)
    Q_PROPERTY(QString shareFile READ shareFileText NOTIFY shareURLChanged)
    Q_PROPERTY(bool soundOff READ soundOff NOTIFY soundOffChanged)
    Q_PROPERTY(bool lastSetTiles READ lastSetTiles NOTIFY lastSetTilesChanged)
    Q_PROPERTY(bool lineHeard READ lineHeard NOTIFY lineHeardChanged)
    Q_PROPERTY(qint64 resultCount READ resultCount NOTIFY resultCountChanged)
    Q_PROPERTY(bool lastWasMark READ lastWasMark NOTIFY lastWasMarkChanged)
    // The word tiles of the current beat; empty when it has none.
    Q_PROPERTY(QStringList tiles READ currentTiles NOTIFY tilesChanged)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY derivedChanged)
    Q_PROPERTY(bool tilesReady READ tilesReady NOTIFY derivedChanged)
    Q_PROPERTY(bool showsGoOn READ showsGoOn NOTIFY derivedChanged)
    Q_PROPERTY(bool holdBlocked READ holdBlocked NOTIFY derivedChanged)
    Q_PROPERTY(bool canSpeak READ canSpeak NOTIFY derivedChanged)
    Q_PROPERTY(QString allowTitle READ allowTitle NOTIFY derivedChanged)
    Q_PROPERTY(QString partnerName READ partnerName CONSTANT)
    Q_PROPERTY(QString hearYourselfMicText READ hearYourselfMicText CONSTANT)
    // Each usable take as {phraseID, file}.
    Q_PROPERTY(QVariantList yourTakes READ yourTakeList NOTIFY takesChanged)
    Q_PROPERTY(SpaceToTalk* space READ space CONSTANT)

public:
    enum class Beat {
        name = 0,
        promise,
        hearHer,
        microphone,
        yourOrder,
        sheAsks,
        yourAnswer,
        coffee,
        hearYourself,
        howItContinues
    };
    Q_ENUM(Beat)
    static constexpr int beatCount = 10;
    static std::optional<Beat> beatFromRaw(qint64 raw);
    static QString markName(Beat beat);
    static bool isOrderBeat(Beat beat) { return beat == Beat::yourOrder || beat == Beat::yourAnswer; }

    // The staff member of the welcome line: the cast member's name and whether the
    // voice is a man's; an empty name and false without such a member.
    struct Partner {
        QString name;
        bool male = false;
    };
    static Partner partner(const Course& course);
    static QString hearYourselfMicText(bool male);
    static QString consentText(bool desktop);

    struct YourTake {
        QString phraseID;
        QString file;
        friend bool operator==(const YourTake&, const YourTake&) = default;
    };

    // `app` must outlive the flow.
    explicit OnboardingFlow(AppModel& app, QObject* parent = nullptr);
    ~OnboardingFlow() override;

    AppModel& app() const { return m_app; }
    OnboardingMarks& marks() { return m_marks; }
    const OnboardingMarks& marks() const { return m_marks; }

    Beat beat() const { return m_beat; }
    int beatIndex() const { return int(m_beat); }
    // Stores the beat and stamps its mark (and "cardTop", "talk" where they belong).
    void setBeat(Beat beat);
    bool finished() const { return m_finished; }
    bool saidInHead() const { return m_saidInHead; }
    SpeakingSession* speaking() const { return m_speaking; }
    const std::optional<SpeechOutcome>& outcome() const { return m_outcome; }
    QString outcomeName() const { return m_outcome ? SpeechOutcome::rawValue(m_outcome->kind) : QString(); }
    const std::optional<QString>& hint() const { return m_hint; }
    QString hintText() const { return m_hint.value_or(QString()); }
    const std::optional<QString>& note() const { return m_note; }
    QString noteText() const { return m_note.value_or(QString()); }
    const QSet<qint64>& offWords() const { return m_offWords; }
    QList<int> offWordList() const;
    qint64 misses() const { return m_misses; }
    bool revealed() const { return m_revealed; }
    const std::optional<bool>& marked() const { return m_marked; }
    QVariant markedValue() const { return m_marked ? QVariant(*m_marked) : QVariant(); }
    bool kept() const { return m_kept; }
    const std::optional<QString>& shareURL() const { return m_shareURL; }
    QString shareFileText() const { return m_shareURL.value_or(QString()); }
    void setShareURL(std::optional<QString> file);
    bool soundOff() const { return m_soundOff; }
    bool lastSetTiles() const { return m_lastSetTiles; }
    bool lineHeard() const { return m_lineHeard; }
    qint64 resultCount() const { return m_resultCount; }
    bool lastWasMark() const { return m_lastWasMark; }
    const QMap<Beat, QStringList>& tilesByBeat() const { return m_tilesByBeat; }
    QStringList currentTiles() const { return m_tilesByBeat.value(m_beat); }
    Q_INVOKABLE QStringList tilesOf(int beat) const;
    const QMap<Beat, RecordedTake>& takes() const { return m_takes; }
    qint64 againTaps() const { return m_againTaps; }

    // Not observed: timings a test or the demo walk may change.
    double coffeeHold = 9.0;
    double welcomeHold = 4.8;
    Duration pause = std::chrono::milliseconds(4100);
    Duration promiseHold = std::chrono::milliseconds(3900);
    bool holdsBeats = false;

    // Derived.
    bool canSkip() const;
    bool tilesReady() const;
    bool showsGoOn() const;
    bool holdBlocked() const;
    // The learner answers out loud (not in the head, and a microphone was found).
    bool canSpeak() const;
    QString allowTitle() const;
    std::optional<Phrase> phrase(Beat beat) const;
    QString partnerName() const { return partner(courseOf()).name; }
    QString hearYourselfMicText() const { return hearYourselfMicText(partner(courseOf()).male); }
    Q_INVOKABLE QString consentTextFor(bool desktop) const { return consentText(desktop); }
    // What the Space key does: whether a press starts a take, and whether a press that
    // doesn't is still consumed.
    bool spaceAccepts() const;
    bool spaceSwallows() const;
    // The Space-key component, built on first use and kept.
    SpaceToTalk* space();
    // A course line that the learner did not start is playing.
    bool courseLinePlaying() const;

    // Navigation, consent and the end.
    Q_INVOKABLE void begin();
    Q_INVOKABLE void advance();
    void goTo(Beat beat);
    Async<> allow();
    Q_INVOKABLE void notNow();
    void finish(bool skipped);

    // The beat runner.
    Async<> runBeat();
    Async<bool> wait(Duration length, Beat beat);
    Async<> play(Line line, QString key);
    Q_INVOKABLE void again();
    Q_INVOKABLE void againYours();
    Q_INVOKABLE void playRow(int row);

    // Spoken answers.
    void handleOutcome(const SpeechOutcome& outcome);
    Q_INVOKABLE void goOn();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void mark(bool saidIt);
    void noteResult();
    Async<> scriptedAnswer();

    // First words.
    QList<YourTake> yourTakes() const;
    QVariantList yourTakeList() const;
    Q_INVOKABLE void keep();
    Async<std::optional<QString>> share();

    // Seconds on the app's monotonic clock, for the frame timeline, and the age of a
    // mark at such a moment (OnboardingMarks::unset when it has none).
    Q_INVOKABLE double clockSeconds() const;
    Q_INVOKABLE double age(const QString& key, double nowSeconds) const;
    Instant instantAt(double seconds) const;

signals:
    void beatChanged();
    void finishedChanged();
    void saidInHeadChanged();
    void speakingChanged();
    void outcomeChanged();
    void hintChanged();
    void noteChanged();
    void offWordsChanged();
    void missesChanged();
    void revealedChanged();
    void markedChanged();
    void keptChanged();
    void shareURLChanged();
    void soundOffChanged();
    void lastSetTilesChanged();
    void lineHeardChanged();
    void resultCountChanged();
    void lastWasMarkChanged();
    void tilesChanged();
    void takesChanged();
    // Any value the derived properties read may have changed.
    void derivedChanged();

private:
    const Course& courseOf() const;
    void prepareLines();
    void routeAfterWelcome();
    void resetAnswerState();
    void setTiles(Beat beat);
    void removeTiles(Beat beat);
    void stampTiles();
    void recordReview(const Phrase& phrase, qint64 rating, std::optional<bool> passed = std::nullopt);
    void refreshSoundOff();
    SpeakingSession* makeSession(const QStringList& accepted);

    void setFinished(bool v);
    void setSaidInHead(bool v);
    void setOutcome(std::optional<SpeechOutcome> v);
    void setHint(std::optional<QString> v);
    void setNote(std::optional<QString> v);
    void setOffWords(QSet<qint64> v);
    void setMisses(qint64 v);
    void setRevealed(bool v);
    void setMarked(std::optional<bool> v);
    void setKept(bool v);
    void setSoundOff(bool v);
    void setLastSetTiles(bool v);
    void setLineHeard(bool v);
    void setResultCount(qint64 v);
    void setLastWasMark(bool v);

    static Async<bool> waitIn(QPointer<OnboardingFlow> self, Scheduler& clock, Duration length, Beat beat);
    static Async<> runBeatIn(QPointer<OnboardingFlow> self);
    static Async<> playIn(QPointer<OnboardingFlow> self, Line line, QString key);
    static Async<> playModelLine(QPointer<OnboardingFlow> self, Beat beat);
    static Async<> againIn(QPointer<OnboardingFlow> self, bool slow);
    static Async<> againYoursIn(QPointer<OnboardingFlow> self, Phrase phrase);
    static Async<> rowIn(QPointer<OnboardingFlow> self, int row, Beat beat, Phrase phrase);
    static Async<> allowIn(QPointer<OnboardingFlow> self);
    static Async<std::optional<QString>> shareIn(QPointer<OnboardingFlow> self);
    static Async<> scriptedIn(QPointer<OnboardingFlow> self);

    AppModel& m_app;
    OnboardingMarks m_marks;
    Beat m_beat = Beat::name;
    bool m_finished = false;
    bool m_saidInHead = false;
    SpeakingSession* m_speaking = nullptr;
    std::optional<SpeechOutcome> m_outcome;
    std::optional<QString> m_hint;
    std::optional<QString> m_note;
    QSet<qint64> m_offWords;
    qint64 m_misses = 0;
    bool m_revealed = false;
    std::optional<bool> m_marked;
    bool m_kept = false;
    std::optional<QString> m_shareURL;
    bool m_soundOff = false;
    bool m_lastSetTiles = false;
    bool m_lineHeard = false;
    qint64 m_resultCount = 0;
    bool m_lastWasMark = false;
    Task<> m_againTask;
    Task<> m_rowTask;
    qint64 m_againTaps = 0;
    QMap<Beat, QStringList> m_tilesByBeat;
    QMap<Beat, RecordedTake> m_takes;
    SpaceToTalk* m_space = nullptr;
};
