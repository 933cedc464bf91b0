/*
 * Declares a QML element that owns an OnboardingHold and keeps it in step with a flow pointer and
 * a shown flag, while key exposes the hold's current key.
 */
#pragma once
#include "OnboardingFlow.h"
#include "OnboardingHold.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The column's hold-to-talk control on screen keeps the audio path ready (see OnboardingHold).
class ColumnHoldTask : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    // The control is on screen.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    using HoldKey = OnboardingHold::Key;

    explicit ColumnHoldTask(QObject* parent = nullptr) : QObject(parent) {}
    ~ColumnHoldTask() override;

    OnboardingFlow* flow() const { return m_flow; }
    void setFlow(OnboardingFlow* flow);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    const std::optional<HoldKey>& key() const { return m_hold.key(); }

signals:
    void flowChanged();
    void shownChanged();

private:
    void refresh();

    // QPointer turns null if the flow is destroyed, so refresh then passes null to the hold.
    QPointer<OnboardingFlow> m_flow;
    // The connections are kept so that setFlow can break exactly these when the flow changes.
    QMetaObject::Connection m_watch;
    QMetaObject::Connection m_speakingWatch;
    bool m_shown = false;
    // Held by value: setFlow calls its leave and refresh calls its update.
    OnboardingHold m_hold;
};
