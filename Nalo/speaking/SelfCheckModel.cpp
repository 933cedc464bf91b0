/*
 * Derives the self-check line and its one remedy from an AppModel, and re-announces both whenever
 * any of the five app signals they read fires. setApp drops the old connections before watching a
 * new app, so a replaced app no longer drives changed. retry runs one refresh of the checks at a
 * time, and m_retrying marks it for the view until the refresh ends.
 */
#include "SelfCheckModel.h"

#include "AppModel.h"
#include "Tasks.h"

void SelfCheckModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_app = app;
    if (app)
        for (const auto signal :
             {&AppModel::checksDownChanged, &AppModel::noMicrophoneChanged, &AppModel::cantTalkForNowChanged,
              &AppModel::settingsChanged, &AppModel::consentChanged})
            m_connections.append(connect(app, signal, this, &SelfCheckModel::changed));
    emit changed();
}

QString SelfCheckModel::reason() const
{
    return m_app ? m_app->inHeadNote().value_or(QString()) : QString();
}

QString SelfCheckModel::button() const
{
    if (!m_app) return {};
    // With checks down but no microphone, retrying cannot help, so no button is offered.
    if (m_app->checksDown() && !m_app->noMicrophone()) return QStringLiteral("retry");
    // The switch only covers this run: when the can't-talk setting itself is on, turning the
    // switch off would change nothing, so no button.
    if (m_app->cantTalkForNow() && !m_app->settings().cantTalk) return QStringLiteral("speakOutLoud");
    return {};
}

void SelfCheckModel::retry()
{
    if (!m_app || m_retrying) return;
    m_retrying = true;
    emit changed();
    // The refresh may outlive both objects: the weak pointers skip the refresh once the app is
    // gone and the reset once this model is gone.
    const QPointer<SelfCheckModel> self(this);
    const QPointer<AppModel> app(m_app);
    const auto probe = [self, app]() -> Async<> {
        if (app) co_await app->refreshChecksDown();
        if (!self) co_return;
        self->m_retrying = false;
        emit self->changed();
    };
    startTask(m_app->scheduler(), probe);
}

void SelfCheckModel::speakOutLoud()
{
    if (m_app) m_app->setCantTalkForNow(false);
}

QString SelfCheckModel::group(bool revealed, bool marked)
{
    if (!revealed) return QStringLiteral("reveal");
    return marked ? QStringLiteral("next") : QStringLiteral("answer");
}

QString SelfCheckModel::instruction(bool listens)
{
    return listens ? QStringLiteral("Listen, say it in your head, then reveal.")
                   : QStringLiteral("Say it in your head, then reveal.");
}
