/*
 * Feeds the conversation's talk strip. It gathers state from the session, its speaking session and
 * the app model into one ControlsInput, and each property getter reruns the pure controls() rules
 * on it. Setting app or session rebuilds the signal hookups, so any followed change emits the
 * single changed signal and QML re-reads all properties at once.
 */
#include "TalkControlsModel.h"

#include "Player.h"
#include "RestingEnd.h"

TalkControlsModel::TalkControlsModel(QObject* parent) : QObject(parent) {}

void TalkControlsModel::setApp(AppModel* app)
{
    // Setting the same object again skips rewiring and the extra changed emission.
    if (m_app == app) return;
    m_app = app;
    rewire();
}

void TalkControlsModel::setSession(TalkSession* session)
{
    if (m_session == session) return;
    m_session = session;
    rewire();
}

void TalkControlsModel::rewire()
{
    // Drops each connection made by the previous rewire before making new ones, so a replaced app
    // or session stops driving this model and no signal is followed twice.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    const auto follow = [this](auto* sender, auto signal) {
        m_connections.append(connect(sender, signal, this, &TalkControlsModel::changed));
    };
    if (m_session) {
        for (auto signal : {&TalkSession::problemChanged, &TalkSession::pendingLineChanged, &TalkSession::doneChanged,
                            &TalkSession::answeringChanged, &TalkSession::canSpeakChanged, &TalkSession::stageChanged})
            follow(m_session.data(), signal);
        // The speaking session is followed as it stands at this moment; rewire runs only from
        // setApp and setSession.
        if (m_session->speaking()) follow(m_session->speaking(), &SpeakingSession::phaseChanged);
    }
    if (m_app) {
        follow(&m_app->player(), &Player::playingIDChanged);
        follow(&m_app->player(), &Player::startedByLearnerChanged);
        follow(m_app.data(), &AppModel::settingsChanged);
    }
    // Emitted even when both pointers are null, so bound properties fall back to their defaults.
    emit changed();
}

TalkConversationContent::ControlsInput TalkControlsModel::input() const
{
    TalkConversationContent::ControlsInput in;
    // Without both objects the input keeps its defaults: no problem, idle phase, canSpeak true and
    // restingUntil "until tomorrow".
    if (!m_session || !m_app) return in;
    if (const auto& problem = m_session->problem()) {
        in.problem = problem->kind;
        // The button's closed words name the same end of the rest as the problem line.
        if (problem->until) in.restingUntil = RestingEnd::words(m_app->now(), *problem->until, m_app->calendar());
    }
    in.linePending = m_session->pendingLine().has_value();
    in.done = m_session->done();
    in.answering = m_session->answering();
    if (SpeakingSession* speaking = m_session->speaking()) {
        in.phase = speaking->phase().kind;
        // extraBlock is a callable that may be empty; an empty one counts as no block.
        in.extraBlock = speaking->extraBlock && speaking->extraBlock();
    }
    in.tapToTalk = m_app->settings().tapToTalk;
    // Any playing clip is recorded here; controls() lets it through when startedByLearner is also
    // true.
    in.clipPlaying = m_app->player().playingID().has_value();
    in.startedByLearner = m_app->player().startedByLearner();
    in.canSpeak = m_session->canSpeak();
    in.partnerName = m_session->partnerName();
    return in;
}

QString TalkControlsModel::problemMessage() const
{
    return m_session ? m_session->problemMessage() : QString();
}

bool TalkControlsModel::tapToTalk() const
{
    return m_app && m_app->settings().tapToTalk;
}

void TalkControlsModel::finish()
{
    if (m_session) m_session->finish(false);
}

void TalkControlsModel::showHelp()
{
    if (m_session) m_session->setHelpShown(true);
}
