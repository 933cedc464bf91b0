#pragma once
#include "AppModel.h"
#include "SpeakingSession.h"
#include "Task.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the speaking controls show for a session: the talk button's phase, label and
// Space hint, whether the "Next" pill shows and where, and the input level; and the
// talk button's hold on the audio devices while the controls are on screen. Presses
// and releases of the talk button go to the session, each in a task of its own.
class SpeakingControlsModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("AppModel.h")
    Q_MOC_INCLUDE("SpeakingSession.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY inputsChanged)
    Q_PROPERTY(SpeakingSession* session READ session WRITE setSession NOTIFY inputsChanged)
    // An alternative replaces "Next" in the pill.
    Q_PROPERTY(bool hasAlternative READ hasAlternative WRITE setHasAlternative NOTIFY inputsChanged)
    // The app's text scale (accessibility sizes from accessibility 1 on).
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY inputsChanged)

    Q_PROPERTY(bool understood READ understood NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    // Empty for no Space hint.
    Q_PROPERTY(QString spaceHint READ spaceHint NOTIFY changed)
    // "idle", "listening", "checking" or "disabled".
    Q_PROPERTY(QString buttonPhase READ buttonPhase NOTIFY changed)
    Q_PROPERTY(bool tapToTalk READ tapToTalk NOTIFY changed)
    Q_PROPERTY(bool showsPill READ showsPill NOTIFY changed)
    Q_PROPERTY(bool beside READ beside NOTIFY changed)
    Q_PROPERTY(bool accessibilitySize READ accessibilitySize NOTIFY changed)
    Q_PROPERTY(float level READ level NOTIFY levelChanged)

public:
    explicit SpeakingControlsModel(QObject* parent = nullptr);
    ~SpeakingControlsModel() override;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    SpeakingSession* session() const { return m_session; }
    void setSession(SpeakingSession* session);
    bool hasAlternative() const { return m_hasAlternative; }
    void setHasAlternative(bool has);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);

    bool blocked() const;
    bool verdict() const;
    bool understood() const;
    QString label() const;
    QString spaceHint() const;
    QString buttonPhase() const;
    bool tapToTalk() const;
    bool showsPill() const { return verdict() && !understood() && !blocked(); }
    bool beside() const;
    bool accessibilitySize() const;
    float level() const;

    Q_INVOKABLE void press();
    Q_INVOKABLE void release();
    // The controls came on screen, or left it: the talk button counts for the session's
    // audio hold while they show.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();

signals:
    void inputsChanged();
    void changed();
    void levelChanged();

private:
    void rewire();
    void restartHold();

    QPointer<AppModel> m_app;
    QPointer<SpeakingSession> m_session;
    bool m_hasAlternative = false;
    qreal m_textScale = 1;
    bool m_onScreen = false;
    Task<> m_hold;
    QPointer<SpeakingSession> m_holdSession;
    bool m_holdGranted = false;
    QList<QMetaObject::Connection> m_connections;
};
