/*
 * Derives the talk button's label, Space hint, phase and layout from an AppModel, a
 * SpeakingSession and two view inputs, and keeps a hold on the session for the button while it is
 * on screen. Every setter emits inputsChanged, which the constructor forwards to changed, so views
 * watch changed alone. rewire replaces every signal connection whenever the app or session changes
 * and then restarts the hold. The hold is a task from holdForButton, restarted only when the
 * session or the microphone grant differs from the one it began with, and cancelled on disappear,
 * when an input goes missing, and on destruction.
 */
#include "SpeakingControlsModel.h"
#include "Player.h"
#include "Recorder.h"

#include "AppModel.h"
#include "SpeakingSession.h"
#include "TextStyles.h"

SpeakingControlsModel::SpeakingControlsModel(QObject* parent) : QObject(parent)
{
    connect(this, &SpeakingControlsModel::inputsChanged, this, &SpeakingControlsModel::changed);
}

SpeakingControlsModel::~SpeakingControlsModel()
{
    // Gives the session this button's hold back when the model goes away.
    m_hold.cancel();
}

void SpeakingControlsModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    m_app = app;
    // The old app's and session's signals must stop driving this model before the new ones
    // connect.
    rewire();
    emit inputsChanged();
}

void SpeakingControlsModel::setSession(SpeakingSession* session)
{
    if (m_session == session) return;
    m_session = session;
    rewire();
    emit inputsChanged();
}

void SpeakingControlsModel::setHasAlternative(bool has)
{
    if (m_hasAlternative == has) return;
    m_hasAlternative = has;
    emit inputsChanged();
}

void SpeakingControlsModel::setTextScale(qreal scale)
{
    if (m_textScale == scale) return;
    m_textScale = scale;
    emit inputsChanged();
}

void SpeakingControlsModel::rewire()
{
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_session)
        m_connections.append(connect(m_session, &SpeakingSession::phaseChanged, this, &SpeakingControlsModel::changed));
    if (m_app) {
        Player* player = &m_app->player();
        m_connections.append(connect(player, &Player::playingIDChanged, this, &SpeakingControlsModel::changed));
        m_connections.append(connect(player, &Player::startedByLearnerChanged, this, &SpeakingControlsModel::changed));
        m_connections.append(connect(m_app, &AppModel::settingsChanged, this, &SpeakingControlsModel::changed));
        // A microphone status change restarts the hold rather than just notifying, since the hold
        // records the grant it began with.
        m_connections.append(connect(m_app, &AppModel::micStatusChanged, this, &SpeakingControlsModel::restartHold));
        m_connections.append(
            connect(&m_app->recorder(), &Recorder::levelChanged, this, &SpeakingControlsModel::levelChanged));
    }
    // A new app or session needs a new hold.
    restartHold();
}

bool SpeakingControlsModel::blocked() const
{
    if (m_app) {
        const Player& player = m_app->player();
        // Playback the learner did not start blocks the button; their own replay does not.
        if (player.playingID() && !player.startedByLearner()) return true;
    }
    // extraBlock is an optional callback: an unset one never blocks.
    return m_session && m_session->extraBlock && m_session->extraBlock();
}

bool SpeakingControlsModel::verdict() const
{
    return m_session && m_session->phase().outcome && m_session->phase().outcome->isVerdict();
}

bool SpeakingControlsModel::understood() const
{
    return m_session && m_session->phase().outcome
           && m_session->phase().outcome->kind == SpeechOutcome::Kind::understood;
}

bool SpeakingControlsModel::tapToTalk() const
{
    return m_app && m_app->settings().tapToTalk;
}

QString SpeakingControlsModel::label() const
{
    const QString idle = tapToTalk() ? QStringLiteral("Click to talk") : QStringLiteral("Hold to talk");
    if (!m_session) return idle;
    switch (m_session->phase().kind) {
    case SpeakingSession::PhaseKind::idle:
        return idle;
    case SpeakingSession::PhaseKind::listening:
        return QStringLiteral("Listening");
    case SpeakingSession::PhaseKind::checking:
        return QStringLiteral("Checking");
    case SpeakingSession::PhaseKind::result:
        // A result with a verdict offers another try; one without a verdict reads like idle.
        return verdict() ? QStringLiteral("Hold to try again") : idle;
    }
    return idle;
}

QString SpeakingControlsModel::spaceHint() const
{
    // Tap to talk shows no Space hint at all; without a session the hold hint shows.
    if (tapToTalk() || !m_session) return tapToTalk() ? QString() : QStringLiteral("to talk");
    switch (m_session->phase().kind) {
    case SpeakingSession::PhaseKind::idle:
        return QStringLiteral("to talk");
    case SpeakingSession::PhaseKind::result:
        return QStringLiteral("to try again");
    // Listening and checking show no hint.
    default:
        return {};
    }
}

QString SpeakingControlsModel::buttonPhase() const
{
    const auto kind = m_session ? m_session->phase().kind : SpeakingSession::PhaseKind::idle;
    // Listening wins over blocked, so a recording in progress never shows as disabled.
    if (kind == SpeakingSession::PhaseKind::listening) return QStringLiteral("listening");
    if (blocked()) return QStringLiteral("disabled");
    return kind == SpeakingSession::PhaseKind::checking ? QStringLiteral("checking") : QStringLiteral("idle");
}

bool SpeakingControlsModel::accessibilitySize() const
{
    return TextStyles::isAccessibilitySize(m_textScale);
}

bool SpeakingControlsModel::beside() const
{
    // Side by side except at an accessibility text size with an alternative, or with the scale
    // past the first accessibility step.
    return !(accessibilitySize() && (m_hasAlternative || m_textScale > TextStyles::accessibility1()));
}

float SpeakingControlsModel::level() const
{
    return m_app ? m_app->recorder().level() : 0.f;
}

void SpeakingControlsModel::press()
{
    if (m_session) m_session->startPress();
}

void SpeakingControlsModel::release()
{
    if (m_session) m_session->startRelease();
}

void SpeakingControlsModel::appear()
{
    m_onScreen = true;
    // Coming on screen may start the hold that disappear dropped.
    restartHold();
}

void SpeakingControlsModel::disappear()
{
    m_onScreen = false;
    // Cancelling gives this button's count back at once; another button of the same
    // session keeps the hold.
    m_hold.cancel();
    // Cleared so that the next restartHold starts a fresh hold instead of keeping a cancelled one.
    m_hold = {};
    m_holdSession = nullptr;
}

void SpeakingControlsModel::restartHold()
{
    const bool granted = m_app && m_app->micStatus() == MicStatus::granted;
    // A hold that already finished counts as not running and is started again.
    const bool running = m_hold && !m_hold.isFinished();
    if (!m_onScreen || !m_session || !m_app) {
        m_hold.cancel();
        m_hold = {};
        m_holdSession = nullptr;
        return;
    }
    // Example: a microphone grant arriving while the same session's hold runs makes granted differ
    // from m_holdGranted, so the hold is cancelled and started again.
    if (running && m_holdSession == m_session && m_holdGranted == granted) return;
    m_hold.cancel();
    m_holdSession = m_session;
    m_holdGranted = granted;
    // The task runs on the app's scheduler; cancelling it gives the hold back.
    m_hold = startTask(m_app->scheduler(), m_session->holdForButton());
}
