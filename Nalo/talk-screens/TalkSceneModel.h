#pragma once
#include "AppModel.h"
#include "CorrectionMatching.h"
#include "KeyedTask.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class TalkSession;

// One running Talk scene for its screen: makes and keeps the session, and says what the
// screen shows (the stage content, the one toolbar action, the Space token, the
// preparation's counter and card) from the session's stage and the app model's block.
class TalkSceneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("TalkSession.h")
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY sessionChanged)
    Q_PROPERTY(QString sceneID READ sceneID WRITE setSceneID NOTIFY sessionChanged)
    // None for a scene the catalog doesn't hold.
    Q_PROPERTY(TalkSession* session READ session NOTIFY sessionChanged)
    Q_PROPERTY(QString title READ title NOTIFY sessionChanged)
    // The raw name of the scene's place; empty for none.
    Q_PROPERTY(QString place READ place NOTIFY sessionChanged)
    // "prep", "scene", "end" or "blocked"; empty without a session.
    Q_PROPERTY(QString content READ content NOTIFY changed)
    // "skip", "end" or empty.
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QString token READ token NOTIFY changed)
    Q_PROPERTY(QString blockMessage READ blockMessage NOTIFY changed)
    // The phrase being prepared, in the phrase card's form; empty when none.
    Q_PROPERTY(QVariantMap prepPhrase READ prepPhrase NOTIFY changed)
    Q_PROPERTY(QString prepCounter READ prepCounter NOTIFY changed)
    Q_PROPERTY(QString prepNextTitle READ prepNextTitle NOTIFY changed)
    // The summary's goal line and the labels of the goals still open, joined by ", ".
    Q_PROPERTY(QString goalsLine READ goalsLine NOTIFY changed)
    Q_PROPERTY(QString stillToDo READ stillToDo NOTIFY changed)
    // The blocked panel's button: "Open Settings" or empty for none.
    Q_PROPERTY(QString blockAction READ blockAction NOTIFY changed)
    // The summary's cards. Lines said well: maps of id and line; corrections: maps of
    // said (line), better (line), marks and why; kept phrases: maps of id, line and
    // translation. Each line in the Japanese text view's form.
    Q_PROPERTY(QVariantList saidWell READ saidWell NOTIFY changed)
    Q_PROPERTY(QVariantList corrections READ corrections NOTIFY changed)
    Q_PROPERTY(QVariantList kept READ kept NOTIFY changed)
    Q_PROPERTY(QString playingID READ playingID NOTIFY playingChanged)
    Q_PROPERTY(QString partnerInitial READ partnerInitial NOTIFY sessionChanged)
    Q_PROPERTY(QString partnerPortrait READ partnerPortrait NOTIFY sessionChanged)
public:
    explicit TalkSceneModel(QObject* parent = nullptr);
    ~TalkSceneModel() override;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    QString sceneID() const { return m_sceneID; }
    void setSceneID(const QString& id);
    TalkSession* session() const { return m_session.get(); }
    QString title() const;
    QString place() const;
    QString content() const;
    QString action() const;
    QString token() const;
    QString blockMessage() const;
    QVariantMap prepPhrase() const;
    QString prepCounter() const;
    QString goalsLine() const;
    QString stillToDo() const;
    QString prepNextTitle() const;
    QString blockAction() const;
    QVariantList saidWell() const;
    QVariantList corrections() const;
    QVariantList kept() const;
    QString playingID() const;
    QString partnerInitial() const;
    QString partnerPortrait() const;

    // "Skip" goes on to the conversation only while still preparing.
    Q_INVOKABLE void skip();
    Q_INVOKABLE void end();
    // The summary's "Done": back to the list.
    Q_INVOKABLE void done();
    // Return: "See how it went" once the conversation is done, "Done" on the summary.
    Q_INVOKABLE void returnPressed();
    Q_INVOKABLE void blockActionPressed();
    // A kept phrase heard again, as the learner's own playback.
    Q_INVOKABLE void playKept(const QString& phraseID);
    // The screen came on screen / went away.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();

signals:
    void sessionChanged();
    void changed();
    void playingChanged();

private:
    void make();
    void follow();

    QPointer<AppModel> m_app;
    QString m_sceneID;
    std::unique_ptr<TalkSession> m_session;
    bool m_appliedDemo = false;
    std::unique_ptr<KeyedTask<qint64>> m_autoPlay;
    // Marks are worked out once per correction, not on every pass of the summary.
    mutable CorrectionMatching::MarksCache m_marks;
};
