#include "DeviceAudioSink.h"

#include "DeviceAudioOutput.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// The device reports the clip read before it has played the last of it; this much
// more is allowed for the device's own buffer.
constexpr auto playOutMargin = std::chrono::milliseconds(50);
// A device that has played nothing more for this long has stopped: a stream the sound
// server killed may never say so. A live stream moves on in a fraction of this, even as
// it starts or moves to another device; the margin is generous because a device taken
// for stopped has the rest of the clip pass in silence.
constexpr auto stallLimit = std::chrono::seconds(1);
constexpr auto progressCheck = std::chrono::milliseconds(50);
// The longest a clip may run past its length, whatever the device reports.
constexpr auto overrunLimit = std::chrono::seconds(1);

Duration length(double seconds)
{
    return std::chrono::round<Duration>(std::chrono::duration<double>(seconds));
}

}

std::shared_ptr<AudioSink> AudioSink::system()
{
    // Lives for the whole process, like the audio session: clips may still end during shutdown.
    static const std::shared_ptr<AudioSink> sink(new DeviceAudioSink(Scheduler::monotonic()), [](AudioSink*) {});
    return sink;
}

DeviceAudioSink::DeviceAudioSink(Scheduler& scheduler, AudioOutput::Opener open, QObject* parent)
    : AudioSink(parent),
      m_scheduler(scheduler),
      m_open(open ? std::move(open) : AudioOutput::Opener(&DeviceAudioOutput::open))
{}

DeviceAudioSink::~DeviceAudioSink()
{
    close();
}

AudioSink::ClipId DeviceAudioSink::play(const PcmClip& clip)
{
    close();
    std::unique_ptr<AudioOutput> output = m_open(clip);
    if (!output) return 0;
    const ClipId id = ++m_lastId;
    m_current = id;
    m_seconds = clip.seconds();
    m_started = m_scheduler.now();
    m_furthest = 0;
    m_progressedAt = m_started;
    m_output = output.release();
    connect(m_output, &AudioOutput::handedOver, this, [this, id] { handedOver(id); });
    connect(m_output, &AudioOutput::failed, this, [this, id] { failed(id); });
    m_watch = m_scheduler.schedule(m_started + progressCheck, [this, id] { watchProgress(id); });
    m_latest = m_scheduler.schedule(m_started + length(m_seconds) + overrunLimit, [this, id] {
        m_latest = 0;
        end(id);
    });
    return id;
}

void DeviceAudioSink::stop(ClipId id)
{
    if (id != 0 && id == m_current) close();
}

bool DeviceAudioSink::isPlaying(ClipId id) const
{
    return id != 0 && id == m_current;
}

double DeviceAudioSink::playedSeconds(ClipId id) const
{
    if (id == 0 || id != m_current) return 0;
    if (m_output) return m_output->playedSeconds();
    // The device has dropped the clip: its time goes on in silence.
    return std::min(std::chrono::duration<double>(m_scheduler.now() - m_started).count(), m_seconds);
}

void DeviceAudioSink::handedOver(ClipId id)
{
    if (id != m_current || !m_output || m_end) return;
    // What the device still holds plays out meanwhile.
    const double left = std::max(0.0, m_seconds - m_output->playedSeconds());
    endAt(id, m_scheduler.now() + length(left) + playOutMargin);
}

void DeviceAudioSink::failed(ClipId id)
{
    if (id != m_current || !m_output) return;
    if (m_watch) m_scheduler.cancel(std::exchange(m_watch, 0));
    closeOutput();
    // A clip that was all handed over ends when it was going to; the rest of one the device
    // dropped passes in silence, so that the clip still takes its length.
    if (!m_end) endAt(id, m_started + length(m_seconds));
}

void DeviceAudioSink::watchProgress(ClipId id)
{
    m_watch = 0;
    // Once the clip is all handed over, its end is already set.
    if (id != m_current || !m_output || m_end) return;
    const Instant now = m_scheduler.now();
    // A stream that has died may answer with less than before.
    if (const double played = m_output->playedSeconds(); played > m_furthest) {
        m_furthest = played;
        m_progressedAt = now;
    } else if (m_furthest > 0 && now - m_progressedAt >= stallLimit) {
        // Only a stream that has begun is taken for dropped when it stands still: a device
        // that is waking (a wireless headset takes a second or two) has not begun yet, and
        // one that never begins still ends at the latest moment any clip may.
        failed(id);
        return;
    }
    m_watch = m_scheduler.schedule(now + progressCheck, [this, id] { watchProgress(id); });
}

void DeviceAudioSink::endAt(ClipId id, Instant moment)
{
    if (moment <= m_scheduler.now()) {
        end(id);
        return;
    }
    m_end = m_scheduler.schedule(moment, [this, id] {
        m_end = 0;
        end(id);
    });
}

void DeviceAudioSink::end(ClipId id)
{
    if (id != m_current) return;
    close();
    emit finished(id);
}

void DeviceAudioSink::close()
{
    for (Scheduler::TimerId* timer : {&m_end, &m_watch, &m_latest})
        if (*timer) m_scheduler.cancel(std::exchange(*timer, 0));
    m_current = 0;
    closeOutput();
}

void DeviceAudioSink::closeOutput()
{
    if (!m_output) return;
    m_output->disconnect(this);
    m_output->stop();
    std::exchange(m_output, nullptr)->deleteLater();
}
