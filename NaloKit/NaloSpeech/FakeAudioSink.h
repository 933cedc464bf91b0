#pragma once
#include "AudioSink.h"
#include "Scheduler.h"

#include <vector>

// A silent sink for tests: a clip "plays" for its own length on the given clock and is
// then reported finished. Without a device (setHasDevice(false)) it refuses every clip.
class FakeAudioSink final : public AudioSink {
    Q_OBJECT

public:
    struct Played {
        ClipId id = 0;
        PcmClip clip;
        bool stopped = false;  // cut off before its end
    };

    explicit FakeAudioSink(Scheduler& scheduler, QObject* parent = nullptr);
    ~FakeAudioSink() override;

    ClipId play(const PcmClip& clip) override;
    void stop(ClipId id) override;
    bool isPlaying(ClipId id) const override;
    double playedSeconds(ClipId id) const override;

    void setHasDevice(bool hasDevice) { m_hasDevice = hasDevice; }
    // Every clip accepted so far, in order.
    const std::vector<Played>& played() const { return m_played; }
    ClipId current() const { return m_current; }

private:
    void end(bool stopped);

    Scheduler& m_scheduler;
    bool m_hasDevice = true;
    std::vector<Played> m_played;
    ClipId m_current = 0;
    Instant m_started{};
    Scheduler::TimerId m_timer = 0;
};
