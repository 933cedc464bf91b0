#pragma once
#include "AudioOutput.h"
#include "AudioSink.h"
#include "Scheduler.h"

// Plays clips on the default output device through the platform's audio output. With no
// output device, or one that refuses the clip's format, play() answers 0. A device that
// goes away or fails partway through a clip leaves the rest of it to pass in silence:
// the clip still ends when its length is over, as a clip that can't be played at all is
// waited out by whoever plays it. A device that stops playing without a word (a stream
// the sound server killed) counts as gone once it has made no progress for a moment,
// and no clip outlasts its length by more than a second, whatever the device reports.
class DeviceAudioSink final : public AudioSink {
    Q_OBJECT

public:
    // `scheduler` times the wait for the device to play out what it still holds, the
    // watch on its progress and the rest of a clip the device dropped; `open` opens the
    // device for each clip (by default the platform's default output device).
    explicit DeviceAudioSink(Scheduler& scheduler, AudioOutput::Opener open = {}, QObject* parent = nullptr);
    ~DeviceAudioSink() override;

    ClipId play(const PcmClip& clip) override;
    void stop(ClipId id) override;
    bool isPlaying(ClipId id) const override;
    double playedSeconds(ClipId id) const override;

private:
    void handedOver(ClipId id);
    void failed(ClipId id);
    void watchProgress(ClipId id);
    void endAt(ClipId id, Instant moment);
    void end(ClipId id);
    void close();
    void closeOutput();

    Scheduler& m_scheduler;
    AudioOutput::Opener m_open;
    ClipId m_lastId = 0;
    ClipId m_current = 0;
    double m_seconds = 0;
    Instant m_started{};
    // The furthest the device has said it played, and when it got there.
    double m_furthest = 0;
    Instant m_progressedAt{};
    // Goes with deleteLater, since a clip may end inside the output's own signal; none
    // once the device has dropped the clip.
    AudioOutput* m_output = nullptr;
    Scheduler::TimerId m_end = 0;
    Scheduler::TimerId m_watch = 0;
    Scheduler::TimerId m_latest = 0;
};
