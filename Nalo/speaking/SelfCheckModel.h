#pragma once
#include "AppModel.h"
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The self-check controls' line of why the item is said in the head, with its one
// remedy ("Retry" while the checks are unreachable and a microphone exists, "Speak out
// loud" while only this run's can't-talk switch is on), and the control group to show.
class SelfCheckModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY changed)
    // The app model's in-head sentence; empty for none.
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    // "retry", "speakOutLoud" or "" for no button.
    Q_PROPERTY(QString button READ button NOTIFY changed)
    Q_PROPERTY(bool retrying READ retrying NOTIFY changed)

public:
    using QObject::QObject;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    QString reason() const;
    QString button() const;
    bool retrying() const { return m_retrying; }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void speakOutLoud();

    // "reveal" (the instruction and "Reveal"), "answer" (the question with "Not yet"
    // and "Yes") or "next".
    Q_INVOKABLE static QString group(bool revealed, bool marked);
    Q_INVOKABLE static QString instruction(bool listens);

signals:
    void changed();

private:
    QPointer<AppModel> m_app;
    bool m_retrying = false;
    QList<QMetaObject::Connection> m_connections;
};
