#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Return and Enter work a control that has the keyboard as Space does: a switch flips, a
// button clicks, a picker opens its list (and, open, takes the highlighted choice), each
// on the key's release as with Space. Put inside the control as
//   ReturnAsSpace { control: theControl }
// Keys the control leaves go on to the items around it, as Space would.
class ReturnAsSpace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* control READ control WRITE setControl NOTIFY controlChanged)
public:
    using QObject::QObject;
    ~ReturnAsSpace() override;

    QQuickItem* control() const { return m_control; }
    void setControl(QQuickItem* control);

signals:
    void controlChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> m_control;
};
