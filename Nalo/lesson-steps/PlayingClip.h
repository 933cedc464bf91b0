#pragma once
#include "AppModel.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Whether the app's player is playing a given clip (a line or phrase id), for the play
// buttons that show themselves active while their clip plays.
class PlayingClip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("AppModel.h")
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY changed)
    Q_PROPERTY(QString clip READ clip WRITE setClip NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
public:
    explicit PlayingClip(QObject* parent = nullptr);

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    QString clip() const { return m_clip; }
    void setClip(const QString& clip);
    // No clip playing is not playing, whatever `clip` is.
    bool playing() const;

signals:
    void changed();

private:
    QPointer<AppModel> m_app;
    QString m_clip;
    QMetaObject::Connection m_connection;
};
