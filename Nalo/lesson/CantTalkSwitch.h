#pragma once
#include "AppModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The lesson toolbar's can't-talk toggle: on while the learner can't talk for now or
// the setting says so. Switching it off clears the setting first; otherwise it flips
// the for-now switch, which is never stored.
class CantTalkSwitch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY changed)
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)

public:
    using QObject::QObject;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    bool on() const;
    QString title() const;
    QString symbol() const;
    QString help() const;
    Q_INVOKABLE void toggle();

signals:
    void changed();

private:
    QPointer<AppModel> m_app;
};
