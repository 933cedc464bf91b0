#pragma once
#include "AppModel.h"
#include "TalkSession.h"
#include "Task.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The help column beside the conversation: the partner's last line with a slow replay
// that opens its meaning, the English-to-Japanese request, and the suggested lines.
class TalkHelpModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY changed)
    Q_PROPERTY(TalkSession* session READ session WRITE setSession NOTIFY changed)
    Q_PROPERTY(bool hasPartnerLine READ hasPartnerLine NOTIFY changed)
    Q_PROPERTY(QVariantMap partnerLine READ partnerLine NOTIFY changed)
    // The meaning of the partner's line once it was heard slowly; empty otherwise.
    Q_PROPERTY(QString meaning READ meaning NOTIFY changed)
    Q_PROPERTY(bool hearing READ hearing NOTIFY changed)
    // "nothing", "working", "answered" or "problem".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QVariantMap answerLine READ answerLine NOTIFY changed)
    Q_PROPERTY(QString answerEnglish READ answerEnglish NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(bool showsSuggestions READ showsSuggestions NOTIFY changed)
    // Maps of line (for the Japanese text view) and english.
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY changed)
public:
    explicit TalkHelpModel(QObject* parent = nullptr);
    ~TalkHelpModel() override;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    TalkSession* session() const { return m_session; }
    void setSession(TalkSession* session);

    bool hasPartnerLine() const;
    QVariantMap partnerLine() const;
    QString meaning() const;
    bool hearing() const { return m_hearing; }
    QString state() const;
    QVariantMap answerLine() const;
    QString answerEnglish() const;
    QString problem() const;
    bool working() const { return m_session && m_session->helpWorking(); }
    bool showsSuggestions() const;
    QVariantList suggestions() const;

    Q_INVOKABLE bool askEnabled(const QString& english) const;
    // The field's Return and "Get the Japanese": the session refuses empty text and a
    // second request while one runs.
    Q_INVOKABLE void ask(const QString& english);
    Q_INVOKABLE void hearSlowly();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    QPointer<AppModel> m_app;
    QPointer<TalkSession> m_session;
    bool m_hearing = false;
    Task<> m_slow;
};
