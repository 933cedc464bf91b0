#pragma once
#include <QObject>

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <algorithm>

// The talk button's touches turned into presses and releases for its owner, in hold
// mode (press on touching down while idle, release on letting go) or click mode (each
// click starts or stops); and the button's measures. The button never changes its
// phase itself: the owner does, from the calls.
class TalkPress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "idle", "listening", "checking" or "disabled".
    Q_PROPERTY(QString phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(bool tapToTalk READ tapToTalk WRITE setTapToTalk NOTIFY tapToTalkChanged)
    // A hold this button started and has not released yet.
    Q_PROPERTY(bool began READ began NOTIFY beganChanged)

public:
    using QObject::QObject;

    QString phase() const { return m_phase; }
    void setPhase(const QString& phase);
    bool tapToTalk() const { return m_tapToTalk; }
    void setTapToTalk(bool on);
    bool began() const { return m_began; }

    // The pointer went down on the button (true) or let go, inside or not, or the
    // touch was cancelled (false).
    Q_INVOKABLE void touchChanged(bool touching);
    // The accessibility action: press while idle, release while listening.
    Q_INVOKABLE void activate();

    // Sizes for a disc of `diameter` points.
    // The square frame leaves 24·s around the disc on each side: 140 for a 92-point disc,
    // so that the hit circle, inset 18·s from it, comes out at diameter + 12·s.
    Q_INVOKABLE static qreal frame(qreal diameter) { return diameter + 48 * diameter / 92; }
    Q_INVOKABLE static qreal outerRing(qreal diameter) { return diameter + 44 * diameter / 92; }
    Q_INVOKABLE static qreal innerRing(qreal diameter) { return diameter + 20 * diameter / 92; }
    Q_INVOKABLE static qreal hitDiameter(qreal diameter) { return diameter + 12 * diameter / 92; }
    Q_INVOKABLE static qreal gap(qreal diameter) { return 8 * std::max(0.8, diameter / 92); }
    // The halo's scale while listening, in the pulse's low and high phase.
    Q_INVOKABLE static qreal haloScale(bool high, qreal level) { return (high ? 1.04 : 0.94) + 0.1 * level; }

    // The caption under the button, and which look it takes: "closed", "ready",
    // "notReady", "plain" or "" for none.
    Q_INVOKABLE static QString caption(const QString& closed, const QString& spaceHint, bool spaceReady,
                                       const QString& label, const QString& phase);
    // The closed text's size for the layout probe: its number of characters.
    Q_INVOKABLE static int characterCount(const QString& text);
    Q_INVOKABLE static QString captionKind(const QString& closed, const QString& spaceHint, bool spaceReady,
                                           const QString& label);

signals:
    void phaseChanged();
    void tapToTalkChanged();
    void beganChanged();
    void pressed();
    void released();

private:
    void setBegan(bool began);

    QString m_phase = QStringLiteral("idle");
    bool m_tapToTalk = false;
    bool m_began = false;
};
