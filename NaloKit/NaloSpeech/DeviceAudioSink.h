#pragma once
#include "AudioSink.h"
#include "Scheduler.h"

class QAudioSink;
class QBuffer;

// Plays clips on the default output device through the platform's audio output. With no
// output device, or one that refuses the clip's format, play() answers 0.
class DeviceAudioSink final : public AudioSink {
    Q_OBJECT

public:
    // `scheduler` times the wait for the device to play out what it still holds.
    explicit DeviceAudioSink(Scheduler& scheduler, QObject* parent = nullptr);
    ~DeviceAudioSink() override;

    ClipId play(const PcmClip& clip) override;
    void stop(ClipId id) override;
    bool isPlaying(ClipId id) const override;
    double playedSeconds(ClipId id) const override;

private:
    void stateChanged(ClipId id);
    void end(ClipId id);
    void close();

    Scheduler& m_scheduler;
    ClipId m_lastId = 0;
    ClipId m_current = 0;
    double m_seconds = 0;
    // The output owns the buffer it reads; both go with deleteLater, since a clip may end
    // inside the output's own signal.
    QAudioSink* m_output = nullptr;
    QBuffer* m_buffer = nullptr;
    Scheduler::TimerId m_drain = 0;
};
