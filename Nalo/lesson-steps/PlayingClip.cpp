/*
 * Tracks whether the app's player is playing the clip held in `clip`. Changes to the app, to the
 * clip or to the player's playing id all emit the one `changed` signal.
 */
#include "PlayingClip.h"

#include "AppModel.h"
#include "Player.h"

PlayingClip::PlayingClip(QObject* parent) : QObject(parent) {}

void PlayingClip::setApp(AppModel* app)
{
    if (m_app == app) return;
    disconnect(m_connection);
    m_app = app;
    if (m_app) m_connection = connect(&m_app->player(), &Player::playingIDChanged, this, &PlayingClip::changed);
    emit changed();
}

void PlayingClip::setClip(const QString& clip)
{
    if (m_clip == clip) return;
    m_clip = clip;
    emit changed();
}

bool PlayingClip::playing() const
{
    if (!m_app) return false;
    const auto& id = m_app->player().playingID();
    // An empty clip never matches.
    return id && !m_clip.isEmpty() && *id == m_clip;
}
