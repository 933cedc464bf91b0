/*
 * Plays sounds through Qt sound effects, one QSoundEffect per accepted file, kept in a list. An
 * effect's id is its position plus one, so ids start at 1 and never repeat. The name-to-id table
 * is shared by every caller of system().
 */
#include "SoundService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include <vector>

namespace {

class EffectSoundService final : public SoundService {
public:
    std::optional<SoundId> createSound(const QString& path) override
    {
        // Only an existing regular file is accepted; whether it decodes is not checked here.
        if (!QFileInfo(path).isFile()) return std::nullopt;
        // Owned by the application so the effects go with it rather than after it at exit.
        auto* effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
        m_effects.push_back(effect);
        return SoundId(m_effects.size());
    }

    void play(SoundId id) override
    {
        // Id 0, ids never handed out and effects whose QPointer shows them destroyed are ignored.
        if (id >= 1 && id <= m_effects.size() && m_effects[id - 1]) m_effects[id - 1]->play();
    }

private:
    std::vector<QPointer<QSoundEffect>> m_effects;
};

}

std::optional<SoundService::SoundId> SoundService::registeredId(const QString& name) const
{
    if (const auto it = m_ids.find(name); it != m_ids.end()) return *it;
    return std::nullopt;
}

std::shared_ptr<SoundService> SoundService::system()
{
    static const std::shared_ptr<SoundService> service = std::make_shared<EffectSoundService>();
    return service;
}
