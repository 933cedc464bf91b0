/*
 * Simulates playback on the scheduler's clock. play() records each accepted clip, numbering them
 * 1, 2, 3 and so on. It makes that clip the only current one and schedules a timer for the clip's
 * length, and the timer emits finished. A new play or a stop ends the current clip early and marks
 * it stopped.
 */
#include "FakeAudioSink.h"

#include <algorithm>
#include <chrono>

FakeAudioSink::FakeAudioSink(Scheduler& scheduler, QObject* parent) : AudioSink(parent), m_scheduler(scheduler) {}

FakeAudioSink::~FakeAudioSink()
{
    if (m_timer) m_scheduler.cancel(m_timer);
}

AudioSink::ClipId FakeAudioSink::play(const PcmClip& clip)
{
    if (!m_hasDevice || clip.sampleRate <= 0 || clip.channelCount <= 0) return 0;
    // The clip playing before this one is cut off and marked stopped, and no finished signal is
    // emitted for it.
    if (m_current) end(true);
    const ClipId id = m_played.empty() ? 1 : m_played.back().id + 1;
    m_played.push_back({id, clip, false});
    m_current = id;
    m_started = m_scheduler.now();
    const auto length = std::chrono::round<Duration>(std::chrono::duration<double>(clip.seconds()));
    m_timer = m_scheduler.schedule(m_started + length, [this, id] {
        m_timer = 0;
        if (m_current != id) return;
        end(false);
        emit finished(id);
    });
    return id;
}

void FakeAudioSink::stop(ClipId id)
{
    if (id != 0 && id == m_current) end(true);
}

bool FakeAudioSink::isPlaying(ClipId id) const
{
    return id != 0 && id == m_current;
}

double FakeAudioSink::playedSeconds(ClipId id) const
{
    const auto it = std::find_if(m_played.begin(), m_played.end(), [id](const Played& p) { return p.id == id; });
    if (it == m_played.end()) return 0;
    // A clip that ran to its end reports its full length; one that was cut off reports 0.
    if (id != m_current) return it->stopped ? 0 : it->clip.seconds();
    const double elapsed = std::chrono::duration<double>(m_scheduler.now() - m_started).count();
    // Capped at the clip's length: 3 s after starting a 2 s clip, this returns 2.
    return std::min(elapsed, it->clip.seconds());
}

void FakeAudioSink::end(bool stopped)
{
    if (m_timer) m_scheduler.cancel(std::exchange(m_timer, 0));
    // Only the most recently played clip can be current, so only the last entry needs checking.
    if (stopped && !m_played.empty() && m_played.back().id == m_current) m_played.back().stopped = true;
    m_current = 0;
}
