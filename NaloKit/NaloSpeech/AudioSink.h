#pragma once
#include "PcmClip.h"

#include <QObject>

#include <memory>

// Where played audio goes: one clip at a time, each known by the id play() gave it, so
// that a report about a clip that has since been replaced can be told apart. The player
// and the fallback voice share one sink. Main thread only.
class AudioSink : public QObject {
    Q_OBJECT

public:
    using ClipId = quint64;  // 0 is never given out

    using QObject::QObject;
    ~AudioSink() override = default;

    // Starts playing `clip` at once, cutting off the clip that plays. Answers 0 when it
    // can't be played (no output device, a format the device refuses); nothing plays then.
    virtual ClipId play(const PcmClip& clip) = 0;
    // Stops the clip if it is still playing; a stopped clip is not reported finished.
    virtual void stop(ClipId id) = 0;
    virtual bool isPlaying(ClipId id) const = 0;
    // How many seconds of the clip the device has played so far.
    virtual double playedSeconds(ClipId id) const = 0;

    // The program's sink, on the default output device; made on first use on the main thread.
    static std::shared_ptr<AudioSink> system();

signals:
    // The clip has played to its end.
    void finished(AudioSink::ClipId id);
};
