/*
 * A QML-facing switch over AppModel's two can't-talk sources, the for-now flag and the stored
 * setting: on is true when either is set, and title, symbol and help follow on. Any change of
 * either source in the app, or a new app, emits changed so every property is read again.
 */
#include "CantTalkSwitch.h"

void CantTalkSwitch::setApp(AppModel* app)
{
    if (m_app == app) return;
    // Drops only the old app's connections to this object.
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (app) {
        connect(app, &AppModel::cantTalkForNowChanged, this, &CantTalkSwitch::changed);
        connect(app, &AppModel::settingsChanged, this, &CantTalkSwitch::changed);
    }
    // Emitted even when the new app is null, so bindings read the off state.
    emit changed();
}

bool CantTalkSwitch::on() const
{
    return m_app && (m_app->cantTalkForNow() || m_app->settings().cantTalk);
}

QString CantTalkSwitch::title() const
{
    return on() ? QStringLiteral("Speak out loud") : QStringLiteral("Can’t talk right now");
}

QString CantTalkSwitch::symbol() const
{
    return on() ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic");
}

QString CantTalkSwitch::help() const
{
    return on() ? QStringLiteral("Speak out loud again") : QStringLiteral("Say each line in your head for now");
}

void CantTalkSwitch::toggle()
{
    if (!m_app) return;
    // With the setting on, only the setting is cleared; the for-now flag keeps its value.
    if (m_app->settings().cantTalk) {
        Settings settings = m_app->settings();
        settings.cantTalk = false;
        m_app->setSettings(settings);
        return;
    }
    m_app->setCantTalkForNow(!m_app->cantTalkForNow());
}
