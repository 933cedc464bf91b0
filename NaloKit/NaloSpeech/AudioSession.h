#pragma once
#include "Scheduler.h"
#include "Task.h"

#include <QObject>
#include <QPointer>

#include <optional>

// The counted hold on the audio devices. Whoever is about to play or record calls
// begin() with the use, and end() when done, on every path (finished, failed,
// cancelled). The session is active while a hold is out and for releaseDelay (one
// second) after the last one is given back, so back-to-back clips and takes do not
// close and reopen the devices. Once anything has recorded, every activation is
// playAndRecord, so the microphone stays ready.
//
// There is no system audio session here: the session is bookkeeping that the device
// owners follow through activeChanged and categoryChanged (the recorder keeps its
// capture device open while the session is active in playAndRecord). Main thread only.
class AudioSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY activeChanged)

public:
    enum class Use { playback, recording };
    enum class Category { playback, playAndRecord };

    // Waits for the release on `scheduler`'s clock.
    explicit AudioSession(Scheduler& scheduler, QObject* parent = nullptr);
    ~AudioSession() override;

    // The program's one session, on the monotonic clock; made on first use.
    static AudioSession& shared();

    void begin(Use use);
    void end();

    qint64 holds() const { return m_holds; }
    bool isActive() const { return m_isActive; }
    std::optional<Category> category() const { return m_category; }
    // A recording hold was asked for at least once; never cleared.
    bool wantsRecording() const { return m_wantsRecording; }
    Duration releaseDelay() const { return m_releaseDelay; }
    qint64 releaseCount() const { return m_releaseCount; }

    void setActive(bool active);
    void setReleaseDelay(Duration delay) { m_releaseDelay = delay; }
    void setReleaseCount(qint64 count) { m_releaseCount = count; }

signals:
    void activeChanged();
    void categoryChanged();

private:
    static Async<> releaseAfter(QPointer<AudioSession> self, Scheduler& scheduler, Duration delay);
    void release();
    void change(bool active, std::optional<Category> category);

    Scheduler& m_scheduler;
    qint64 m_holds = 0;
    bool m_isActive = false;
    std::optional<Category> m_category;
    bool m_wantsRecording = false;
    Task<> m_pendingRelease;
    Duration m_releaseDelay = std::chrono::seconds(1);
    qint64 m_releaseCount = 0;
};
