#pragma once
#include "RevealLanding.h"
#include "Tasks.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ProbeMark;
class QPropertyAnimation;
class QQuickItem;
class RevealFrameStore;

// Scrolls a step's Flickable just far enough to show a new block when the step changes
// `trigger`: with fixed margins, keeping `keep` above it when both fit, never with a
// text line cut at the top, adding spare space below the content when it is too short.
// It lands again each time the registered frames change while the reveal is pending,
// and 90, 540 and 1040 ms after the change, while the layout settles.
//
//     Flickable {
//         id: scroll
//         RevealsResult { flickable: scroll; trigger: step.resultCount; target: "result"; keep: "step.keep" }
//         Column { RevealContent {} ... RevealBox { name: "result" } ... }
//     }
//
// It hands its store down through the flickable (ViewEnvironment.revealFrameStore),
// keeps the flickable's bottom margin at the spare space in force, and marks it for
// probes as "reveal.spare" with that height. Scrolls ease out over 0.3 s, or jump with
// Reduce Motion.
class RevealsResult : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    // A change starts a reveal; a change to undefined or null only stops one.
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY settingsChanged)
    // What the spare space is made for (the current exercise, say): it lapses when this changes.
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QString keep READ keep WRITE setKeep NOTIFY settingsChanged)
    Q_PROPERTY(bool restsAtTop READ restsAtTop WRITE setRestsAtTop NOTIFY settingsChanged)
    // How much of the target's end may stay hidden; undefined: at least 44 points must show.
    Q_PROPERTY(QVariant wholeBut READ wholeBut WRITE setWholeBut NOTIFY settingsChanged)
    Q_PROPERTY(bool keepsTop READ keepsTop WRITE setKeepsTop NOTIFY settingsChanged)
    Q_PROPERTY(bool landsFoot READ landsFoot WRITE setLandsFoot NOTIFY settingsChanged)
    // A block inside a too-tall target to land on instead; empty for none.
    Q_PROPERTY(QString inner READ inner WRITE setInner NOTIFY settingsChanged)
    Q_PROPERTY(RevealFrameStore* store READ store CONSTANT)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    // The spare space in force below the content.
    Q_PROPERTY(double spare READ spare NOTIFY spareChanged)
public:
    explicit RevealsResult(QObject* parent = nullptr);
    RevealsResult(Scheduler& scheduler, QObject* parent = nullptr);
    ~RevealsResult() override;

    QQuickItem* flickable() const;
    void setFlickable(QQuickItem* flickable);
    QVariant trigger() const { return m_trigger; }
    void setTrigger(const QVariant& trigger);
    QString target() const { return m_settings.target; }
    void setTarget(const QString& target);
    QVariant item() const { return m_item; }
    void setItem(const QVariant& item);
    QString keep() const { return m_settings.keep; }
    void setKeep(const QString& keep);
    bool restsAtTop() const { return m_settings.restsAtTop; }
    void setRestsAtTop(bool restsAtTop);
    QVariant wholeBut() const;
    void setWholeBut(const QVariant& wholeBut);
    bool keepsTop() const { return m_settings.keepsTop; }
    void setKeepsTop(bool keepsTop);
    bool landsFoot() const { return m_settings.landsFoot; }
    void setLandsFoot(bool landsFoot);
    QString inner() const { return m_settings.inner.value_or(QString()); }
    void setInner(const QString& inner);

    RevealFrameStore* store() const { return m_store; }
    bool pending() const { return m_pending; }
    double spare() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void flickableChanged();
    void triggerChanged();
    void settingsChanged();
    void itemChanged();
    void pendingChanged();
    void spareChanged();

private:
    static Async<> landings(QPointer<RevealsResult> self, Scheduler& scheduler);
    static Async<> follow(QPointer<RevealsResult> self, Scheduler& scheduler, RevealLanding::Scroll scroll);

    void framesChanged();
    void land();
    void scroll(const RevealLanding::Scroll& scroll);
    RevealLanding::Layout layout() const;
    void setPending(bool pending);
    void setSpare(const QVariant& item, double height);
    void applySpare();

    Scheduler& m_scheduler;
    RevealFrameStore* m_store;
    ProbeMark* m_probe;
    QPointer<QQuickItem> m_flickable;
    QPointer<QPropertyAnimation> m_animation;
    QVariant m_trigger;
    QVariant m_item;
    RevealLanding::Settings m_settings;
    bool m_pending = false;
    bool m_complete = false;
    Task<> m_landing;
    Task<> m_following;
    // The spare space and the item it was made for.
    QVariant m_spareItem;
    double m_spareHeight = 0;
};
