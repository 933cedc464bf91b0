/*
 * Declares the talk strip's QML element. Its display properties are computed on read from
 * controls(input()) and share the single changed signal, so setting app or session, or any
 * followed signal, refreshes them together. Both pointers are QPointer, so a destroyed app or
 * session reads as null and the getters fall back to empty values.
 */
#pragma once
#include "AppModel.h"
#include "TalkConversationContent.h"
#include "TalkSession.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the strip under the conversation says and how its talk button stands, from the
// session and the app model. The button's pressing, level and audio hold are the
// speaking controls' own.
class TalkControlsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY changed)
    Q_PROPERTY(TalkSession* session READ session WRITE setSession NOTIFY changed)
    Q_PROPERTY(bool problemLine READ problemLine NOTIFY changed)
    Q_PROPERTY(QString problemMessage READ problemMessage NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString closed READ closed NOTIFY changed)
    Q_PROPERTY(QString closedShort READ closedShort NOTIFY changed)
    Q_PROPERTY(QString spaceHint READ spaceHint NOTIFY changed)
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY changed)
    Q_PROPERTY(bool tapToTalk READ tapToTalk NOTIFY changed)
public:
    explicit TalkControlsModel(QObject* parent = nullptr);

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    TalkSession* session() const { return m_session; }
    void setSession(TalkSession* session);

    TalkConversationContent::ControlsInput input() const;
    // Rebuilds the input and runs the rules on every call; each property getter below pays this
    // whole cost for its one field.
    TalkConversationContent::Controls controls() const { return TalkConversationContent::controls(input()); }
    bool problemLine() const { return controls().problemLine; }
    QString problemMessage() const;
    // Read straight from the session, because Controls carries no done field.
    bool done() const { return m_session && m_session->done(); }
    QString phase() const { return controls().phase; }
    QString label() const { return controls().label; }
    QString closed() const { return controls().closed; }
    QString closedShort() const { return controls().closedShort; }
    QString spaceHint() const { return controls().spaceHint; }
    bool dimmed() const { return controls().dimmed; }
    bool tapToTalk() const;

    // "See how it went".
    Q_INVOKABLE void finish();
    // Opens the session's help column; the help column's own close() hides it again.
    Q_INVOKABLE void showHelp();

signals:
    void changed();

private:
    void rewire();

    // Null until QML sets app; a destroyed AppModel also reads as null here.
    QPointer<AppModel> m_app;
    QPointer<TalkSession> m_session;
    // Connections made by the last rewire, kept so the next one undoes exactly those.
    QList<QMetaObject::Connection> m_connections;
};
