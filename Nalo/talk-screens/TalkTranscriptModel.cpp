/*
 * Builds the conversation transcript rows for the Talk view from a session and the app's course,
 * and decides where the view scrolls. Entry, problem and pending-line changes rebuild every row
 * and emit rowsChanged. Answering, translation, speaking-phase and player changes only emit
 * stateChanged, since the properties they feed are read fresh on each access. The view reports its
 * heights and the correction's top, and scrollTarget reads these when a delayed scroll from
 * scrollSoon fires. Pending scroll tasks are kept and cancelled on destruction.
 */
#include "TalkTranscriptModel.h"

#include "Player.h"
#include "TalkLines.h"
#include "Tasks.h"

namespace Content = TalkConversationContent;
using Role = TalkSession::Entry::Role;

TalkTranscriptModel::TalkTranscriptModel(QObject* parent) : QObject(parent) {}

TalkTranscriptModel::~TalkTranscriptModel()
{
    // Cancelling each pending scroll stops it from emitting after the model is gone.
    for (Task<>& task : m_scrolls)
        task.cancel();
}

void TalkTranscriptModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    // Only player connections are made to the app, so only those are dropped.
    if (m_app) disconnect(&m_app->player(), nullptr, this, nullptr);
    m_app = app;
    if (m_app) connect(&m_app->player(), &Player::playingIDChanged, this, &TalkTranscriptModel::stateChanged);
    rebuild();
    emit inputsChanged();
}

void TalkTranscriptModel::setSession(TalkSession* session)
{
    if (m_session == session) return;
    // Session connections are kept as handles, so a new session drops exactly these and leaves the
    // player connection.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_session = session;
    if (m_session) {
        for (auto signal :
             {&TalkSession::entriesChanged, &TalkSession::problemChanged, &TalkSession::pendingLineChanged})
            m_connections.append(connect(m_session, signal, this, &TalkTranscriptModel::rebuild));
        for (auto signal : {&TalkSession::answeringChanged, &TalkSession::translatedChanged})
            m_connections.append(connect(m_session, signal, this, &TalkTranscriptModel::stateChanged));
        // Phase changes are followed only when the session has a speaking session at the moment it
        // is set.
        if (m_session->speaking())
            m_connections.append(connect(m_session->speaking(), &SpeakingSession::phaseChanged, this,
                                         &TalkTranscriptModel::stateChanged));
    }
    rebuild();
    emit inputsChanged();
}

void TalkTranscriptModel::rebuild()
{
    m_rows.clear();
    // Without both a session and an app the rows stay empty, but rowsChanged still fires so the
    // view clears.
    if (!m_session || !m_app) {
        emit rowsChanged();
        return;
    }
    const Course& course = m_app->course();
    const QList<TalkSession::Entry>& entries = m_session->entries();
    // keeper is the entry whose correction the view may pin when scrolling; each learner entry is
    // compared with it below.
    const auto keeper = Content::correctionEntryID(entries);
    for (const TalkSession::Entry& entry : entries) {
        QVariantMap row{{QStringLiteral("id"), entry.id}};
        if (entry.role == Role::partner) {
            row.insert(QStringLiteral("role"), QStringLiteral("partner"));
            row.insert(QStringLiteral("line"), TalkLines::map(course, entry.japanese));
            // A partner line without English gets an empty string instead of an absent value.
            row.insert(QStringLiteral("english"), entry.english ? TalkLines::curly(*entry.english) : QString());
            row.insert(QStringLiteral("voiceID"), m_session->voiceKey(entry));
        } else {
            const bool keeps = keeper == entry.id;
            row.insert(QStringLiteral("role"), QStringLiteral("learner"));
            row.insert(QStringLiteral("line"), TalkLines::heard(course, entry.heard, entry.japanese));
            QVariantList corrections;
            // offset is the correction's position within its entry; together with the entry ID and
            // whether the entry is the keeper, it forms the scroll ID.
            for (qsizetype offset = 0; offset < entry.corrections.size(); ++offset) {
                const TalkCorrection& correction = entry.corrections[offset];
                const TalkLines::Shown better = TalkLines::shown(course, correction.better);
                const QString why = TalkLines::curly(correction.why);
                QVariantMap shown;
                shown.insert(QStringLiteral("line"), TalkLines::map(better));
                // Marks index the parsed words; plain words of a refused line carry none.
                shown.insert(QStringLiteral("marks"),
                             better.parsed ? TalkLines::marks(m_marks.marks(correction.said, correction.better))
                                           : QVariantList());
                shown.insert(QStringLiteral("why"), why);
                // For better words A and B and the reason R, the label reads "Better: AB. R".
                shown.insert(QStringLiteral("label"),
                             QString(QStringLiteral("Better: ") + TalkLines::plainText(better.words)
                                     + QStringLiteral(". ") + why));
                shown.insert(QStringLiteral("scrollID"), Content::correctionScrollID(entry.id, offset, keeps));
                corrections.append(shown);
            }
            row.insert(QStringLiteral("corrections"), corrections);
            // The problem shown on this entry is worked out from the session's current problem and
            // whether a line is pending; with none, both problem fields are empty strings.
            const auto problem =
                Content::learnerProblem(entry, entries, m_session->problem(), m_session->pendingLine().has_value());
            row.insert(QStringLiteral("problem"), problem ? TalkSession::Problem::rawValue(*problem) : QString());
            row.insert(QStringLiteral("problemMessage"), problem ? m_session->problemMessage() : QString());
        }
        m_rows.append(row);
    }
    emit rowsChanged();
}

qint64 TalkTranscriptModel::correctionEntryIDValue() const
{
    // Gives -1 when there is no session or no correction entry.
    return m_session ? Content::correctionEntryID(m_session->entries()).value_or(-1) : -1;
}

bool TalkTranscriptModel::hearing() const
{
    // True only while the speaking session's phase is checking.
    return m_session && m_session->speaking()
           && m_session->speaking()->phase().kind == SpeakingSession::PhaseKind::checking;
}

QString TalkTranscriptModel::typingLabel() const
{
    return m_session ? m_session->partnerName() + QStringLiteral(" is answering") : QString();
}

QString TalkTranscriptModel::playingID() const
{
    return m_app ? m_app->player().playingID().value_or(QString()) : QString();
}

QVariantList TalkTranscriptModel::translated() const
{
    return m_session ? m_session->translatedList() : QVariantList();
}

void TalkTranscriptModel::setHeights(qreal scroll, qreal header, qreal content)
{
    // The heights are only stored, with nothing emitted; they count at the next scrollTarget call.
    m_scrollHeight = scroll;
    m_headerHeight = header;
    m_contentHeight = content;
}

void TalkTranscriptModel::reportCorrectionTop(qint64 entryID, qreal y)
{
    // Only the latest reported top is kept, whichever entry it belongs to.
    m_correctionTop = Content::CorrectionTop{entryID, y};
}

QString TalkTranscriptModel::scrollTarget() const
{
    const auto k = m_session ? Content::correctionEntryID(m_session->entries()) : std::nullopt;
    // Pins the correction's top when pinsCorrection accepts the stored top, the current correction
    // entry and the heights; otherwise the view goes to the bottom.
    return Content::pinsCorrection(m_correctionTop, k, m_scrollHeight, m_headerHeight, m_contentHeight)
               ? QStringLiteral("talk.correction.top")
               : QStringLiteral("bottom");
}

void TalkTranscriptModel::scrollSoon()
{
    if (!m_app) return;
    // Each change scrolls once after its own pause.
    const auto later = [](Scheduler& clock, QPointer<TalkTranscriptModel> self) -> Async<> {
        co_await clock.sleep(scrollPause);
        if (!self || Tasks::isCancelled()) co_return;  // cancelled only when the view goes
        emit self->scrollTo(self->scrollTarget());
    };
    // Finished tasks are pruned before each new one, so the list holds only pending scrolls.
    m_scrolls.removeIf([](const Task<>& task) { return task.isFinished(); });
    // Each call starts its own task, so several quick changes each scroll once, scrollPause after
    // their own call.
    m_scrolls.append(startTask(m_app->scheduler(), later(m_app->scheduler(), this)));
}

void TalkTranscriptModel::toggleMeaning(qint64 entryID)
{
    if (m_session) m_session->toggleTranslated(entryID);
}

void TalkTranscriptModel::replay(qint64 entryID)
{
    // Kept by the session, which cancels it when the scene ends or is left.
    if (m_session) m_session->trackVoiceTask(m_session->replay(entryID));
}

void TalkTranscriptModel::retry()
{
    if (m_session) m_session->retry();
}
