/*
 * Declares the stage's QML model as two groups of properties split by signal. The inputs set by
 * the container (flow, actions, moment, platform, cup, wall, scale, inset) notify inputsChanged,
 * together with yourLines, which only changes when the inputs do. Every derived property notifies
 * changed, which refresh emits once per rebuild. Most derived getters copy a piece of m_frame or
 * m_snapshot as it stood at the last refresh. A few, such as the texts, holdSize and
 * showsSelfCheck, are computed from the snapshot on each read, so they too change only when
 * refresh emits changed.
 */
#pragma once
#include "OnboardingActions.h"
#include "OnboardingFlow.h"
#include "OnboardingHold.h"
#include "SpeakingSession.h"
#include "StageGeometry.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The onboarding stage's one model: it takes the flow and the frame's moment from the
// container, builds the frame's snapshot once, works out every placement and text from
// it, and tells the stage with one signal. The stage's QML only binds to it. It also
// keeps the heights the stage's text blocks report, and the hold button's audio hold.
class OnboardingStageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY inputsChanged)
    Q_PROPERTY(OnboardingActions* actions READ actions WRITE setActions NOTIFY inputsChanged)
    // The frame's moment on the flow's clock, in seconds.
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY inputsChanged)
    Q_PROPERTY(bool reduce READ reduce WRITE setReduce NOTIFY inputsChanged)
    Q_PROPERTY(bool mac READ mac WRITE setMac NOTIFY inputsChanged)
    Q_PROPERTY(bool hasCupRest READ hasCupRest WRITE setHasCupRest NOTIFY inputsChanged)
    Q_PROPERTY(QPointF cupSaucer READ cupSaucer WRITE setCupSaucer NOTIFY inputsChanged)
    Q_PROPERTY(double cupScale READ cupScale WRITE setCupScale NOTIFY inputsChanged)
    Q_PROPERTY(QVariant wall READ wall WRITE setWall NOTIFY inputsChanged)
    Q_PROPERTY(double stageScale READ stageScale WRITE setStageScale NOTIFY inputsChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY inputsChanged)

    Q_PROPERTY(Placement wordmark READ wordmark NOTIFY changed)
    Q_PROPERTY(Placement tagline READ tagline NOTIFY changed)
    Q_PROPERTY(Placement beginButton READ beginButton NOTIFY changed)
    Q_PROPERTY(Placement promise READ promise NOTIFY changed)
    Q_PROPERTY(Placement partnerCard READ partnerCard NOTIFY changed)
    Q_PROPERTY(Placement soundOff READ soundOff NOTIFY changed)
    Q_PROPERTY(Placement orderCard READ orderCard NOTIFY changed)
    Q_PROPERTY(Placement answerCard READ answerCard NOTIFY changed)
    Q_PROPERTY(Placement instruction READ instruction NOTIFY changed)
    Q_PROPERTY(Placement youSaid READ youSaid NOTIFY changed)
    Q_PROPERTY(Placement dots READ dots NOTIFY changed)
    Q_PROPERTY(Placement badge READ badge NOTIFY changed)
    Q_PROPERTY(Placement hint READ hint NOTIFY changed)
    Q_PROPERTY(Placement liveWave READ liveWave NOTIFY changed)
    Q_PROPERTY(Placement talk READ talk NOTIFY changed)
    Q_PROPERTY(Placement counter READ counter NOTIFY changed)
    Q_PROPERTY(Placement cup READ cup NOTIFY changed)
    Q_PROPERTY(Placement coffeeLine READ coffeeLine NOTIFY changed)
    Q_PROPERTY(Placement hearBlock READ hearBlock NOTIFY changed)
    Q_PROPERTY(Placement continueButton READ continueButton NOTIFY changed)
    Q_PROPERTY(Placement takesRow READ takesRow NOTIFY changed)
    Q_PROPERTY(Placement hearRow0 READ hearRow0 NOTIFY changed)
    Q_PROPERTY(Placement hearRow1 READ hearRow1 NOTIFY changed)
    Q_PROPERTY(Placement preview READ preview NOTIFY changed)
    Q_PROPERTY(Placement startButton READ startButton NOTIFY changed)
    Q_PROPERTY(Placement chip0 READ chip0 NOTIFY changed)
    Q_PROPERTY(Placement chip1 READ chip1 NOTIFY changed)
    Q_PROPERTY(Placement chip2 READ chip2 NOTIFY changed)
    Q_PROPERTY(Placement chip3 READ chip3 NOTIFY changed)
    Q_PROPERTY(Placement skip READ skip NOTIFY changed)
    // The learner's two lines: {id, japanese, translation, waveHeights}; empty maps without a phrase.
    Q_PROPERTY(QVariantList yourLines READ yourLines NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList orderTiles READ orderTiles NOTIFY changed)
    Q_PROPERTY(QVariantList answerTiles READ answerTiles NOTIFY changed)
    Q_PROPERTY(QStringList orderWords READ orderWords NOTIFY changed)
    Q_PROPERTY(QStringList answerWords READ answerWords NOTIFY changed)
    Q_PROPERTY(ConsentLayout consent READ consent NOTIFY changed)
    Q_PROPERTY(HoldFace face READ face NOTIFY changed)
    Q_PROPERTY(double holdTop READ holdTop NOTIFY changed)
    Q_PROPERTY(double selfCheckTop READ selfCheckTop NOTIFY changed)
    Q_PROPERTY(double holdSize READ holdSize NOTIFY changed)
    Q_PROPERTY(bool showsSelfCheck READ showsSelfCheck NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool holdBlocked READ holdBlocked NOTIFY changed)
    Q_PROPERTY(QString holdLabel READ holdLabel NOTIFY changed)

    Q_PROPERTY(int partnerLine READ partnerLine NOTIFY changed)
    Q_PROPERTY(bool partnerQuiet READ partnerQuiet NOTIFY changed)
    Q_PROPERTY(bool partnerGrown READ partnerGrown NOTIFY changed)
    Q_PROPERTY(QString partnerHeightKey READ partnerHeightKey NOTIFY changed)

    // The ages the drawn pieces run on (seconds; −1000 before their mark).
    Q_PROPERTY(double appearAge READ appearAge NOTIFY changed)
    Q_PROPERTY(double steamAge READ steamAge NOTIFY changed)
    Q_PROPERTY(double pressAge READ pressAge NOTIFY changed)
    Q_PROPERTY(double releaseAge READ releaseAge NOTIFY changed)
    Q_PROPERTY(double hearAge READ hearAge NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY changed)
    // The learner's model line: seconds since it started playing in the beat, its length
    // and the write-on of each card (undefined: written).
    Q_PROPERTY(double sinceLine READ sinceLine NOTIFY changed)
    Q_PROPERTY(double orderDuration READ orderDuration NOTIFY changed)
    Q_PROPERTY(double answerDuration READ answerDuration NOTIFY changed)
    Q_PROPERTY(QVariant orderWriteOn READ orderWriteOn NOTIFY changed)
    Q_PROPERTY(QVariant answerWriteOn READ answerWriteOn NOTIFY changed)

    Q_PROPERTY(QString instructionText READ instructionText NOTIFY changed)
    Q_PROPERTY(QString instructionSub READ instructionSub NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(bool showsGoOn READ showsGoOn NOTIFY changed)
    Q_PROPERTY(QString soundOffText READ soundOffText NOTIFY changed)
    Q_PROPERTY(double coffeeLineWidth READ coffeeLineWidth NOTIFY changed)
    Q_PROPERTY(bool hasTakes READ hasTakes NOTIFY changed)
    Q_PROPERTY(QString hearTitle READ hearTitle NOTIFY changed)
    Q_PROPERTY(QString takesText READ takesText NOTIFY changed)
    Q_PROPERTY(QString keepLabel READ keepLabel NOTIFY changed)
    Q_PROPERTY(QString keepHint READ keepHint NOTIFY changed)
    Q_PROPERTY(QString shareHint READ shareHint NOTIFY changed)
    Q_PROPERTY(bool kept READ kept NOTIFY changed)

public:
    // Nothing is refreshed here; the frame and snapshot keep their defaults until the first setter
    // runs.
    explicit OnboardingStageModel(QObject* parent = nullptr);
    ~OnboardingStageModel() override;

    OnboardingFlow* flow() const { return m_flow; }
    // Reattaches the flow's and its player's signals, clears and rereads both phrases, then
    // refreshes.
    void setFlow(OnboardingFlow* flow);
    OnboardingActions* actions() const { return m_actions; }
    void setActions(OnboardingActions* actions);
    double now() const { return m_now; }
    // Called for each frame with the moment on the flow's clock; any change triggers a full
    // refresh.
    void setNow(double now);
    bool reduce() const { return m_snapshot.reduce; }
    void setReduce(bool reduce);
    bool mac() const { return m_snapshot.mac; }
    // A change also lays out the tile rows again, because their style depends on this flag.
    void setMac(bool mac);
    bool hasCupRest() const { return m_hasCupRest; }
    // The cup's saucer and scale are used only while this flag is true.
    void setHasCupRest(bool has);
    QPointF cupSaucer() const { return m_cupSaucer; }
    void setCupSaucer(QPointF saucer);
    double cupScale() const { return m_cupScale; }
    void setCupScale(double scale);
    // A number, or undefined when unset or when the last value given did not convert to a number.
    QVariant wall() const;
    void setWall(const QVariant& wall);
    double stageScale() const { return m_snapshot.stageScale; }
    void setStageScale(double scale);
    double bottomInset() const { return m_snapshot.bottomInset; }
    void setBottomInset(double inset);

    // Each placement is a copy of the frame's piece as of the last refresh.
    Placement wordmark() const { return m_frame.wordmark; }
    Placement tagline() const { return m_frame.tagline; }
    Placement beginButton() const { return m_frame.begin; }
    Placement promise() const { return m_frame.promise; }
    Placement partnerCard() const { return m_frame.partnerCard; }
    Placement soundOff() const { return m_frame.soundOff; }
    // Line card 0 is the order and line card 1 the answer, matching the indexes used in yourLines.
    Placement orderCard() const { return m_frame.lineCards[0]; }
    Placement answerCard() const { return m_frame.lineCards[1]; }
    Placement instruction() const { return m_frame.instruction; }
    Placement youSaid() const { return m_frame.youSaid; }
    Placement dots() const { return m_frame.dots; }
    Placement badge() const { return m_frame.badge; }
    Placement hint() const { return m_frame.hint; }
    Placement liveWave() const { return m_frame.liveWave; }
    Placement talk() const { return m_frame.talk; }
    Placement counter() const { return m_frame.counter; }
    Placement cup() const { return m_frame.cup; }
    Placement coffeeLine() const { return m_frame.coffeeLine; }
    Placement hearBlock() const { return m_frame.hearBlock; }
    Placement continueButton() const { return m_frame.continueButton; }
    Placement takesRow() const { return m_frame.takesRow; }
    Placement hearRow0() const { return m_frame.hearRows[0]; }
    Placement hearRow1() const { return m_frame.hearRows[1]; }
    Placement preview() const { return m_frame.preview; }
    Placement startButton() const { return m_frame.startButton; }
    // The frame holds exactly four chips, exposed one property each.
    Placement chip0() const { return m_frame.chips[0]; }
    Placement chip1() const { return m_frame.chips[1]; }
    Placement chip2() const { return m_frame.chips[2]; }
    Placement chip3() const { return m_frame.chips[3]; }
    Placement skip() const { return m_frame.skip; }
    // Notified by inputsChanged rather than changed, because only takePhrases rebuilds it.
    QVariantList yourLines() const { return m_yourLines; }
    QVariantList orderTiles() const;
    QVariantList answerTiles() const;
    // The flow's tiles for the order beat at the last refresh; empty when the flow has none for
    // that beat.
    QStringList orderWords() const { return m_orderWords; }
    QStringList answerWords() const { return m_answerWords; }
    ConsentLayout consent() const { return m_frame.consent; }
    HoldFace face() const { return m_frame.face; }
    double holdTop() const { return m_frame.holdTop; }
    double selfCheckTop() const { return m_frame.selfCheckTop; }
    // Depends only on the platform flag.
    double holdSize() const { return StageGeometry::holdSize(m_snapshot.mac); }
    bool showsSelfCheck() const { return StageGeometry::showsSelfCheck(m_snapshot); }
    bool listening() const { return m_snapshot.phase == SpeakingSession::PhaseKind::listening; }
    bool checking() const { return m_snapshot.phase == SpeakingSession::PhaseKind::checking; }
    // Combines both flags. It is true when tiles are ready even if the flow does not block the
    // hold, and holdChanged and holdAction both check it.
    bool holdBlocked() const { return m_snapshot.tilesReady || m_snapshot.holdBlocked; }
    QString holdLabel() const;
    int partnerLine() const { return m_frame.partnerLine; }
    bool partnerQuiet() const { return m_frame.partnerQuiet; }
    bool partnerGrown() const { return m_frame.partnerGrown; }
    // Built from the frame's partner line and quiet flag, so it changes together with them.
    QString partnerHeightKey() const
    {
        return StageGeometry::partnerHeightKey(m_frame.partnerLine, m_frame.partnerQuiet);
    }
    double appearAge() const { return m_snapshot.age(StageMark::appear); }
    // Runs 3.2 s behind the coffee mark's age: it is 0 at 3.2 s after the mark and −1003.2 before
    // it.
    double steamAge() const { return m_snapshot.age(StageMark::coffee) - 3.2; }
    double pressAge() const { return m_snapshot.age(StageMark::press); }
    double releaseAge() const { return m_snapshot.age(StageMark::release); }
    double hearAge() const { return m_snapshot.age(StageMark::hear); }
    double level() const { return m_snapshot.level; }
    // Derived from the snapshot at each read, with the same refresh timing as the frame.
    double sinceLine() const { return StageGeometry::sinceLine(m_snapshot); }
    // Seconds at natural speed; 0 while the player has no length for the line.
    double orderDuration() const { return m_durations[0]; }
    double answerDuration() const { return m_durations[1]; }
    QVariant orderWriteOn() const { return writeOn(0); }
    QVariant answerWriteOn() const { return writeOn(1); }
    QString instructionText() const;
    QString instructionSub() const;
    QString hintText() const;
    bool showsGoOn() const { return m_snapshot.showsGoOn; }
    QString soundOffText() const { return StageTexts::soundOff(m_snapshot.partnerName); }
    double coffeeLineWidth() const { return StageGeometry::coffeeLineWidth(m_snapshot); }
    bool hasTakes() const { return m_hasTakes; }
    QString hearTitle() const { return StageTexts::hearTitle(m_hasTakes); }
    QString takesText() const { return StageTexts::takes(m_kept); }
    QString keepLabel() const { return StageTexts::keepLabel(m_kept); }
    QString keepHint() const { return StageTexts::keepHint(m_kept); }
    QString shareHint() const { return StageTexts::shareHint(m_snapshot.partnerName); }
    bool kept() const { return m_kept; }

    // Give C++ code read access to the exact snapshot and frame that the QML properties are
    // derived from.
    const StageSnapshot& snapshot() const { return m_snapshot; }
    const StageFrame& frame() const { return m_frame; }

    // A text block's measured height; readers use it from the next frame on.
    Q_INVOKABLE void recordHeight(const QString& key, double height);
    // "Begin": only once the title has been up for 6 s, and only on the title beat.
    Q_INVOKABLE void begin();
    // The hold button: a pointer change presses while no take is running or being
    // checked; lifting releases; the assistive action presses or releases.
    Q_INVOKABLE void holdChanged();
    Q_INVOKABLE void holdEnded();
    Q_INVOKABLE void holdAction();

    // Rebuilds the snapshot and the frame from the flow as it is now.
    void refresh();

signals:
    // Covers every input property and yourLines.
    void inputsChanged();
    // Covers every derived property; emitted once at the end of each refresh.
    void changed();

private:
    // 0 reads the order line's length, 1 the answer's.
    QVariant writeOn(int index) const;
    void takePhrases();
    void readDurations();
    void updateHold();

    // A QPointer, so if the flow is destroyed this reads null and every null-flow check in the
    // model applies.
    QPointer<OnboardingFlow> m_flow;
    QPointer<OnboardingActions> m_actions;
    // The moment last given by setNow; refresh turns it into the flow's instant.
    double m_now = 0;
    // Kept outside the snapshot until refresh combines them into its cup rest.
    bool m_hasCupRest = false;
    QPointF m_cupSaucer;
    double m_cupScale = 1;
    // Holds some inputs directly (reduce, mac, wall, stage scale, bottom inset, recorded heights);
    // refresh fills in the rest from the flow.
    StageSnapshot m_snapshot;
    StageFrame m_frame;
    QVariantList m_yourLines;
    QStringList m_orderWords;
    QStringList m_answerWords;
    // Index 0 is the order line and 1 the answer, both at natural speed; each is 0 when unknown.
    std::array<double, 2> m_durations{0, 0};
    // Copied from the flow at refresh, so the take texts follow the last refresh rather than the
    // flow's live state.
    bool m_hasTakes = false;
    bool m_kept = false;
    OnboardingHold m_hold;
};
