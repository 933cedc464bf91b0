/*
 * Backs the Talk header. Partner details come from the course's speaker for the scene's cast id,
 * goal numbers from the session's goal summary, and the open state from the session once it has
 * one, else from expandedAtFirst. Setters emit inputsChanged, which also triggers changed; goal
 * and help updates emit changed alone. When the session reports met goals, the model compares them
 * with its own copy, puts the first newly met label in justMet and starts a scheduled task that
 * clears it after goalMetShown.
 */
#include "TalkHeaderModel.h"

#include "AvatarTile.h"
#include "TalkConversationContent.h"
#include "Tasks.h"
#include "TextKeys.h"

namespace Content = TalkConversationContent;

TalkHeaderModel::TalkHeaderModel(QObject* parent) : QObject(parent)
{
    // Every input change also refreshes the goal-derived properties, which notify on changed only.
    connect(this, &TalkHeaderModel::inputsChanged, this, &TalkHeaderModel::changed);
}

TalkHeaderModel::~TalkHeaderModel()
{
    // Cancels a pending clear of justMet; the task also checks for a destroyed model itself.
    m_clear.cancel();
}

void TalkHeaderModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    m_app = app;
    emit inputsChanged();
}

void TalkHeaderModel::setSession(TalkSession* session)
{
    if (m_session == session) return;
    // Drops every link from the old session to this model before following the new one.
    if (m_session) disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    // Goals met before the header came are not announced.
    m_met = m_session ? m_session->met() : QSet<QString>();
    if (m_session) {
        connect(m_session, &TalkSession::metChanged, this, &TalkHeaderModel::metChanged);
        connect(m_session, &TalkSession::helpChanged, this, &TalkHeaderModel::changed);
    }
    emit inputsChanged();
}

void TalkHeaderModel::setExpandedAtFirst(bool expanded)
{
    if (m_expandedAtFirst == expanded) return;
    m_expandedAtFirst = expanded;
    emit inputsChanged();
}

std::optional<Speaker> TalkHeaderModel::speaker() const
{
    if (!m_app || !m_session) return std::nullopt;
    // Looked up by the scene's cast id; role and initial are empty when no speaker is found.
    return m_app->course().speaker(m_session->scene().castID);
}

QString TalkHeaderModel::partnerName() const
{
    return m_session ? m_session->partnerName() : QString();
}

QString TalkHeaderModel::role() const
{
    const auto found = speaker();
    return found ? found->role : QString();
}

QString TalkHeaderModel::initial() const
{
    const auto found = speaker();
    return found ? avatarInitial(found->name).value_or(QString()) : QString();
}

QString TalkHeaderModel::portrait() const
{
    return m_session ? AvatarTile::portraitName(m_session->scene().castID).value_or(QString()) : QString();
}

qint64 TalkHeaderModel::metCount() const
{
    if (!m_session) return 0;
    qint64 met = 0;
    for (const auto& [goal, isMet] : m_session->goalSummary())
        met += isMet ? 1 : 0;
    return met;
}

double TalkHeaderModel::fraction() const
{
    return m_session ? Content::goalFraction(metCount(), m_session->scene().goals.size()) : 0.0;
}

QString TalkHeaderModel::count() const
{
    return m_session ? Content::goalCount(metCount(), m_session->scene().goals.size()) : QString();
}

bool TalkHeaderModel::expanded() const
{
    // The session's choice, once made, wins over expandedAtFirst for the whole scene.
    return m_session && m_session->goalsOpen() ? *m_session->goalsOpen() : m_expandedAtFirst;
}

QVariantList TalkHeaderModel::goals() const
{
    return m_session ? m_session->goalList() : QVariantList();
}

QString TalkHeaderModel::nextGoal() const
{
    return m_session ? Content::nextGoal(m_session->goalSummary()).value_or(QString()) : QString();
}

QString TalkHeaderModel::accessibleLabel() const
{
    return m_session ? Content::headerLabel(partnerName(), metCount(), m_session->scene().goals.size()) : QString();
}

QString TalkHeaderModel::accessibleHint() const
{
    return Content::headerHint(expanded());
}

void TalkHeaderModel::toggle()
{
    // Flips what shows now, so the first toggle writes the opposite of expandedAtFirst into the
    // session.
    if (m_session) m_session->setGoalsOpen(!expanded());
}

void TalkHeaderModel::metChanged()
{
    if (!m_session) return;
    // Swaps in the session's current set and keeps the old one to compare; changed goes out first
    // so counts update even when nothing is announced.
    const QSet<QString> before = std::exchange(m_met, m_session->met());
    emit changed();
    const auto label = Content::newlyMet(before, m_met, m_session->scene().goals);
    // Without an app there is no scheduler, so nothing is announced.
    if (!label || !m_app) return;
    m_justMet = *label;
    emit changed();
    // A later goal replaces this one at once and clears itself.
    const auto clear = [](Scheduler& clock, QPointer<TalkHeaderModel> self, QString label) -> Async<> {
        co_await clock.sleep(goalMetShown);
        // Cancelled only when replaced or when the header goes: nothing left to clear.
        if (Tasks::isCancelled() || !self || self->m_justMet != label) co_return;
        // Reached only when justMet still holds this label, so a newer goal's message is left to
        // its own task.
        self->m_justMet.clear();
        emit self->changed();
    };
    // The coroutine takes the label by value and the model through a QPointer, so it stays valid
    // after this call returns and notices a destroyed model.
    m_clear = startTask(m_app->scheduler(), clear(m_app->scheduler(), this, *label));
}
