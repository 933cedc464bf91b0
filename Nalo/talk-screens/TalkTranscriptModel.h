#pragma once
#include "AppModel.h"
#include "CorrectionMatching.h"
#include "TalkConversationContent.h"
#include "TalkSession.h"
#include "Task.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The conversation's transcript: each entry as its bubble shows it (lines, corrections
// with their marks, the problem row), the dots while a take is checked or the partner
// answers, and where to scroll a moment after a change: the newest line, or the top of
// its first correction when the corrections wouldn't fit.
class TalkTranscriptModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY inputsChanged)
    Q_PROPERTY(TalkSession* session READ session WRITE setSession NOTIFY inputsChanged)
    // Maps: id, role, line (for the Japanese text view), english, voiceID; learner rows
    // also corrections (maps: line, marks, why, label, scrollID), problem, problemMessage.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(qint64 correctionEntryID READ correctionEntryIDValue NOTIFY rowsChanged)  // -1: none
    Q_PROPERTY(bool hearing READ hearing NOTIFY stateChanged)
    Q_PROPERTY(bool answering READ answering NOTIFY stateChanged)
    Q_PROPERTY(QString typingLabel READ typingLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString playingID READ playingID NOTIFY stateChanged)
    Q_PROPERTY(QVariantList translated READ translated NOTIFY stateChanged)
public:
    explicit TalkTranscriptModel(QObject* parent = nullptr);
    ~TalkTranscriptModel() override;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    TalkSession* session() const { return m_session; }
    void setSession(TalkSession* session);

    QVariantList rows() const { return m_rows; }
    qint64 correctionEntryIDValue() const;
    bool hearing() const;
    bool answering() const { return m_session && m_session->answering(); }
    QString typingLabel() const;
    QString playingID() const;
    QVariantList translated() const;

    // The view's measures, as they change.
    Q_INVOKABLE void setHeights(qreal scroll, qreal header, qreal content);
    Q_INVOKABLE void reportCorrectionTop(qint64 entryID, qreal y);
    // Scroll 0.12 s from now (the view came, the entries or the answering changed).
    Q_INVOKABLE void scrollSoon();
    // "talk.correction.top" or "bottom", from the measures now.
    QString scrollTarget() const;
    Q_INVOKABLE void toggleMeaning(qint64 entryID);
    Q_INVOKABLE void replay(qint64 entryID);
    Q_INVOKABLE void retry();

    static constexpr auto scrollPause = std::chrono::milliseconds(120);

signals:
    void inputsChanged();
    void rowsChanged();
    void stateChanged();
    void scrollTo(const QString& target);

private:
    void rebuild();

    QPointer<AppModel> m_app;
    QPointer<TalkSession> m_session;
    QVariantList m_rows;
    CorrectionMatching::MarksCache m_marks;
    std::optional<TalkConversationContent::CorrectionTop> m_correctionTop;
    qreal m_scrollHeight = 0, m_headerHeight = 0, m_contentHeight = 0;
    QList<Task<>> m_scrolls;
    QList<QMetaObject::Connection> m_connections;
};
