#pragma once
#include "KeyedTask.h"
#include "OnboardingFlow.h"
#include "SpeakingSession.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Keeps the audio path ready while the column's hold-to-talk control is on screen: one
// `holdForButton` task per speaking session and microphone permission, restarted when
// either changes and cancelled when the control goes.
class ColumnHoldTask : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    // The control is on screen.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    struct HoldKey {
        SpeakingSession* session = nullptr;
        bool granted = false;
        friend bool operator==(const HoldKey&, const HoldKey&) = default;
    };

    explicit ColumnHoldTask(QObject* parent = nullptr) : QObject(parent) {}
    ~ColumnHoldTask() override;

    OnboardingFlow* flow() const { return m_flow; }
    void setFlow(OnboardingFlow* flow);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    const std::optional<HoldKey>& key() const;

signals:
    void flowChanged();
    void shownChanged();

private:
    void refresh();

    QPointer<OnboardingFlow> m_flow;
    QMetaObject::Connection m_watch;
    QMetaObject::Connection m_speakingWatch;
    bool m_shown = false;
    std::unique_ptr<KeyedTask<HoldKey>> m_task;
};
