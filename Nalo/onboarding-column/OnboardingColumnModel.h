#pragma once
#include "OnboardingFlow.h"
#include "SpeakingSession.h"
#include "SpeechOutcome.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the onboarding column shows for one frame, from the running flow, its marks and
// the frame's moment: which controls the beat offers, the fades of its scenes, when the
// talk area's rows show, and the flags of the hold-to-talk control. The column's views
// bind to it; nothing here is stored between frames except the inputs.
class OnboardingColumnModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY changed)
    // The frame's moment on the flow's clock, in seconds (`OnboardingFlow.clockSeconds`).
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY frameChanged)
    Q_PROPERTY(bool reduce READ reduce WRITE setReduce NOTIFY changed)

    // "begin", "consent", "inHead", "hold", "continue", "start", or empty for none.
    Q_PROPERTY(QString controls READ controls NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    Q_PROPERTY(double primaryOpacity READ primaryOpacity NOTIFY frameChanged)
    Q_PROPERTY(bool primaryTakesClicks READ primaryTakesClicks NOTIFY frameChanged)
    // The say-it-in-your-head controls: "reveal", "check", or empty once answered.
    Q_PROPERTY(QString inHeadGroup READ inHeadGroup NOTIFY changed)

    Q_PROPERTY(bool instructionShown READ instructionShown NOTIFY frameChanged)
    Q_PROPERTY(double instructionOpacity READ instructionOpacity NOTIFY changed)
    Q_PROPERTY(QString instructionTitle READ instructionTitle NOTIFY changed)
    Q_PROPERTY(QString instructionLine READ instructionLine NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(double checkingTime READ checkingTime NOTIFY frameChanged)
    Q_PROPERTY(bool understoodShown READ understoodShown NOTIFY changed)
    Q_PROPERTY(double understoodOpacity READ understoodOpacity NOTIFY frameChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    // The close-take sentence the talk area's hidden reservation is measured with.
    Q_PROPERTY(QString reservationHint READ reservationHint NOTIFY changed)

    Q_PROPERTY(bool holdListening READ holdListening NOTIFY changed)
    Q_PROPERTY(bool holdDimmed READ holdDimmed NOTIFY changed)
    Q_PROPERTY(bool holdDisabled READ holdDisabled NOTIFY changed)
    Q_PROPERTY(QString holdLabel READ holdLabel NOTIFY changed)

    // The learner's phrase of the current beat: {id, text, translation, japanese}, or
    // empty without one.
    Q_PROPERTY(QVariantMap phrase READ phrase NOTIFY changed)
    // The order phrase's markup, for the "You said" row; empty without the phrase.
    Q_PROPERTY(QString orderText READ orderText NOTIFY changed)
    // The order beat's tiles, for "You said"; empty until they have been shown.
    Q_PROPERTY(QStringList orderTiles READ orderTiles NOTIFY changed)
    Q_PROPERTY(QString playingID READ playingID NOTIFY changed)
    Q_PROPERTY(QString soundOffText READ soundOffText NOTIFY changed)
    Q_PROPERTY(QString hearYourselfHeading READ hearYourselfHeading NOTIFY changed)
    Q_PROPERTY(QString takesNote READ takesNote NOTIFY changed)
    Q_PROPERTY(QString keepLabel READ keepLabel NOTIFY changed)
    Q_PROPERTY(QString keepHint READ keepHint NOTIFY changed)
    Q_PROPERTY(QString shareHint READ shareHint NOTIFY changed)
    // Saying it in the head: on that path, or no microphone was found.
    Q_PROPERTY(bool inHead READ inHead NOTIFY changed)

public:
    using Beat = OnboardingFlow::Beat;
    using PhaseKind = SpeakingSession::PhaseKind;

    struct HoldFlags {
        bool listening = false;
        bool blocked = false;
        bool dimmed = false;
        bool disabled = false;
        QString label;  // empty: the line keeps its height with an invisible "Hold to talk"
        friend bool operator==(const HoldFlags&, const HoldFlags&) = default;
    };

    explicit OnboardingColumnModel(QObject* parent = nullptr) : QObject(parent) {}

    // The column's entrance: nothing while the mark is missing or before `delay`, then an
    // ease-out over `duration`, or with Reduce Motion a linear fade of 0.3 s.
    static double fadeIn(std::optional<double> elapsed, double delay, double duration, bool reduce);
    static QString controlsFor(Beat beat, bool saidInHead, bool noMicrophone);
    // The instruction stays on the order beat until the tiles are ready, and leaves for
    // good 0.6 s after the learner first starts speaking.
    static bool instructionShownFor(Beat beat, bool tilesReady, std::optional<double> sincePressedOnce);
    // "Understood" waits for the last of `tiles` tiles to land, then fades in over 0.35 s.
    static double understoodOpacityFor(std::optional<double> sinceTiles, qint64 tiles, bool reduce);
    static HoldFlags holdFlagsFor(PhaseKind phase, bool holdBlocked, bool tilesReady);
    // A press goes out only when the control was not drawn listening and the session can start a take.
    static bool pressSendsFor(bool drawnListening, PhaseKind phase);

    OnboardingFlow* flow() const { return m_flow; }
    void setFlow(OnboardingFlow* flow);
    double now() const { return m_now; }
    void setNow(double now);
    bool reduce() const { return m_reduce; }
    void setReduce(bool reduce);

    // The opacity of an element fading in after `mark` at the frame `now` (seconds on the
    // flow's clock); QML passes its `now` so that the binding follows the frames.
    Q_INVOKABLE double fadeIn(const QString& mark, double delay, double duration, double now) const;
    Q_INVOKABLE bool pressSends(bool drawnListening) const;
    // Seconds since a mark at the frame `now`, or OnboardingMarks::unset.
    Q_INVOKABLE double since(const QString& mark, double now) const;

    QString controls() const;
    QString primaryTitle() const;
    double primaryOpacity() const;
    bool primaryTakesClicks() const;
    QString inHeadGroup() const;
    bool instructionShown() const;
    double instructionOpacity() const;
    QString instructionTitle() const;
    QString instructionLine() const;
    bool checking() const { return phase() == PhaseKind::checking; }
    double checkingTime() const { return since(QStringLiteral("release"), m_now); }
    bool understoodShown() const;
    double understoodOpacity() const;
    QString hintText() const;
    QString reservationHint() const;
    HoldFlags holdFlags() const;
    bool holdListening() const { return holdFlags().listening; }
    bool holdDimmed() const { return holdFlags().dimmed; }
    bool holdDisabled() const { return holdFlags().disabled; }
    QString holdLabel() const { return holdFlags().label; }
    QVariantMap phrase() const;
    QString orderText() const;
    QStringList orderTiles() const { return m_flow ? m_flow->tilesByBeat().value(Beat::yourOrder) : QStringList(); }
    QString playingID() const;
    QString soundOffText() const;
    QString hearYourselfHeading() const;
    QString takesNote() const;
    QString keepLabel() const;
    QString keepHint() const;
    QString shareHint() const;
    bool inHead() const;

signals:
    // The flow or the options changed: everything may read differently.
    void changed();
    // A new frame: only what moves with the clock reads differently.
    void frameChanged();

private:
    void flowMoved();
    std::optional<double> elapsed(const QString& mark) const;
    PhaseKind phase() const;
    bool noMicrophone() const;

    QPointer<OnboardingFlow> m_flow;
    QList<QMetaObject::Connection> m_watches;
    double m_now = 0;
    bool m_reduce = false;
};
