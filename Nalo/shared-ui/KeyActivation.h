#pragma once
#include "KeyRepeatPairs.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Space works an item that is not a button (a link) as it works a button: `activated`
// comes once per press, when the key goes up, and never for the repeats of a held key,
// marked or not (see KeyRepeatPairs). Put inside the item as
//   KeyActivation { control: theItem; onActivated: … }
// with ReturnAsSpace beside it for Return and Enter.
class KeyActivation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* control READ control WRITE setControl NOTIFY controlChanged)
public:
    using QObject::QObject;
    ~KeyActivation() override;

    QQuickItem* control() const { return m_control; }
    void setControl(QQuickItem* control);
    // Where the wait for a repeat's press runs; the monotonic clock unless a test says.
    void setScheduler(Scheduler& scheduler) { m_scheduler = &scheduler; }

signals:
    void controlChanged();
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> m_control;
    Scheduler* m_scheduler = &Scheduler::monotonic();
    // A press went down on the control and has not come up.
    bool m_down = false;
    KeyRepeatPairs m_repeats;
};
