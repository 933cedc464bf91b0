/*
 * Backs the help column. It forwards the session's help, entry and suggestion signals as one
 * changed signal, and turns the session's lines into maps for the Japanese text view through
 * TalkLines. Asking and closing go straight to the session; the slow replay runs as a scheduled
 * task that keeps hearing true until the session's replay finishes. Without app or session the
 * getters give empty maps and strings.
 */
#include "TalkHelpModel.h"

#include "TalkConversationContent.h"
#include "TalkLines.h"
#include "Tasks.h"

namespace Content = TalkConversationContent;

TalkHelpModel::TalkHelpModel(QObject* parent) : QObject(parent) {}

// A slow replay goes on in the session after the column closes; its end finds no one.
TalkHelpModel::~TalkHelpModel() = default;

void TalkHelpModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    m_app = app;
    emit changed();
}

void TalkHelpModel::setSession(TalkSession* session)
{
    if (m_session == session) return;
    // Unhooks every signal from the old session before following the new one.
    if (m_session) disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (m_session)
        for (auto signal : {&TalkSession::helpChanged, &TalkSession::entriesChanged, &TalkSession::suggestionsChanged})
            connect(m_session, signal, this, &TalkHelpModel::changed);
    emit changed();
}

bool TalkHelpModel::hasPartnerLine() const
{
    return m_session && m_session->lastPartnerEntry().has_value();
}

QVariantMap TalkHelpModel::partnerLine() const
{
    // An empty Shown still gives a map with all its keys, so QML bindings find them with nothing
    // to show.
    if (!m_session || !m_app) return TalkLines::map(TalkLines::Shown{});
    const auto entry = m_session->lastPartnerEntry();
    return entry ? TalkLines::map(m_app->course(), entry->japanese) : TalkLines::map(TalkLines::Shown{});
}

QString TalkHelpModel::meaning() const
{
    if (!m_session) return {};
    const auto entry = m_session->lastPartnerEntry();
    // The meaning shows only once the newest partner line itself was heard slowly; a newer partner
    // line hides it until it is replayed.
    if (!entry || !entry->english || m_session->heardSlowly() != entry->id) return {};
    return TalkLines::curly(*entry->english);
}

QString TalkHelpModel::state() const
{
    if (!m_session) return Content::helpStateName(Content::HelpState::nothing);
    return Content::helpStateName(Content::helpState(m_session->helpWorking(), m_session->helpLine().has_value(),
                                                     m_session->helpProblem().has_value()));
}

QVariantMap TalkHelpModel::answerLine() const
{
    // An empty map unless the session holds an answer.
    if (!m_session || !m_app || !m_session->helpLine()) return TalkLines::map(TalkLines::Shown{});
    return TalkLines::map(m_app->course(), m_session->helpLine()->japanese);
}

QString TalkHelpModel::answerEnglish() const
{
    return m_session && m_session->helpLine() ? TalkLines::curly(m_session->helpLine()->english) : QString();
}

QString TalkHelpModel::problem() const
{
    return m_session ? m_session->helpProblem().value_or(QString()) : QString();
}

bool TalkHelpModel::showsSuggestions() const
{
    return m_session && Content::showsSuggestions(m_session->level(), m_session->suggestions().size());
}

QVariantList TalkHelpModel::suggestions() const
{
    QVariantList out;
    // Empty unless level and count allow suggestions, so the list agrees with showsSuggestions.
    if (!m_session || !m_app || !showsSuggestions()) return out;
    for (const TalkLine& line : m_session->suggestions())
        out.append(QVariantMap{{QStringLiteral("line"), TalkLines::map(m_app->course(), line.japanese)},
                               {QStringLiteral("english"), TalkLines::curly(line.english)}});
    return out;
}

bool TalkHelpModel::askEnabled(const QString& english) const
{
    return Content::askEnabled(english, working());
}

void TalkHelpModel::ask(const QString& english)
{
    if (m_session) m_session->startHelp(english);
}

void TalkHelpModel::hearSlowly()
{
    // A second tap while a replay runs is ignored.
    if (!m_session || !m_app || m_hearing) return;
    m_hearing = true;
    emit changed();
    // Guarded pointers are taken because the task outlives this call: a destroyed session skips
    // the replay, a destroyed model skips the reset.
    const auto hear = [](QPointer<TalkHelpModel> self, QPointer<TalkSession> session) -> Async<> {
        if (session) co_await session->hearLastPartnerLineSlowly();
        if (!self) co_return;
        // hearing turns false once the replay ends, so the replay can be started again.
        self->m_hearing = false;
        emit self->changed();
    };
    m_slow = startTask(m_app->scheduler(), hear(this, m_session));
}

void TalkHelpModel::close()
{
    if (m_session) m_session->setHelpShown(false);
}
