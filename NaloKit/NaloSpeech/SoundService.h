#pragma once
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// The service that plays short interface sounds from files. Registering a file gives
// an id that plays it from then on; ids are never disposed of. Tests supply their own
// service so that no audio device is needed.
class SoundService {
public:
    using SoundId = quint32;

    virtual ~SoundService() = default;

    // Absent when the service refuses the file.
    virtual std::optional<SoundId> createSound(const QString& path) = 0;
    // Returns at once; the sound plays on its own.
    virtual void play(SoundId id) = 0;

    // Ids registered so far, by sound name, shared by every palette that uses this service.
    std::optional<SoundId> registeredId(const QString& name) const;
    void remember(const QString& name, SoundId id) { m_ids.insert(name, id); }

    // The process's one service, playing on the default output device (main thread only).
    static std::shared_ptr<SoundService> system();

private:
    QHash<QString, SoundId> m_ids;
};
