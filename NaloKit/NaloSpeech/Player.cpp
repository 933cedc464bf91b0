/*
 * Plays course audio as coroutines on the main thread. playIn picks the item's recording when
 * CourseAudio has a URL for it, and otherwise the fallback voice. Each playback first calls stop,
 * which advances the generation, then keeps that value; every later step checks it is still
 * current, and a superseded playback ends without touching playingID, progress or
 * startedByLearner. Recordings are decoded off the main thread and the sink is polled for
 * progress; a muted player, or a file that can't be played, runs waitSilentlyIn for the expected
 * length instead. stopOrFinish ends every path. File lengths and the speech said for each item and
 * speed are kept in hashes that duration reads.
 */
#include "Player.h"

#include "Markup.h"
#include "PlaybackDecoder.h"
#include "SpokenKana.h"
#include "Tasks.h"
#include "VoiceText.h"

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// How often a recording's position is read into the progress, and the longest step of
// a silent wait.
constexpr auto progressStep = 30ms;

// Seconds passed since start on the scheduler's clock.
double secondsSince(const Scheduler& clock, Instant start)
{
    return std::chrono::duration<double>(clock.now() - start).count();
}

// "slow:" and "natural:" prefixes keep the two speeds of one item apart, so slow and natural
// speech for the id "a1" are stored under different keys.
QString spokenKey(const QString& id, AudioSpeed speed)
{
    return (speed == AudioSpeed::slow ? QStringLiteral("slow:") : QStringLiteral("natural:")) + id;
}

}

Player::Player(CourseAudio audio, bool isMuted, QObject* parent)
    : Player(std::move(audio), isMuted, Scheduler::monotonic(), AudioSession::shared(), AudioSink::system(), parent)
{}

Player::Player(CourseAudio audio, bool isMuted, Scheduler& scheduler, AudioSession& session,
               std::shared_ptr<AudioSink> sink, QObject* parent)
    : QObject(parent),
      m_isMuted(isMuted),
      m_audio(std::move(audio)),
      m_scheduler(scheduler),
      m_session(session),
      m_sink(std::move(sink)),
      m_voice(std::make_unique<FallbackVoice>(scheduler, m_sink))
{
    // A rendered speech makes a duration known that duration returned as absent before.
    connect(m_voice.get(), &FallbackVoice::rendered, this, &Player::durationsChanged);
}

Player::~Player()
{
    // Playbacks still awaited find the player gone at their next step and give their holds back.
    if (m_clip) m_sink->stop(std::exchange(m_clip, 0));
}

Async<> Player::play(QString id, QString text, AudioSpeed speed, bool startedByLearner)
{
    return playIn(this, std::move(id), std::move(text), std::nullopt, speed, startedByLearner);
}

Async<> Player::playLine(QString id, QString markup, AudioSpeed speed, Course course, bool startedByLearner)
{
    QString text;
    QString kana;
    if (const auto line = Markup::parse(markup)) {
        text = VoiceText::text(*line, course.lexicon());
        kana = SpokenKana::fromLine(*line);
    }
    return playIn(this, std::move(id), std::move(text), std::move(kana), speed, startedByLearner);
}

Async<> Player::playFile(QUrl url, QString id, bool startedByLearner, float rate)
{
    return playFileIn(this, std::move(url), std::move(id), startedByLearner, rate);
}

Async<> Player::speakFallback(QString text, AudioSpeed speed, QString id, bool startedByLearner)
{
    return speakFallbackIn(this, std::move(text), std::nullopt, speed, std::move(id), startedByLearner);
}

Async<> Player::waitSilently(qint64 generation, double seconds)
{
    return waitSilentlyIn(this, generation, seconds);
}

Async<> Player::playIn(QPointer<Player> self, QString id, QString text, std::optional<QString> kana, AudioSpeed speed,
                       bool startedByLearner)
{
    // Checked here before either path, because speakFallbackIn does not consult the block itself.
    if (!self || self->blocked()) co_return;
    const std::optional<QUrl> url = self->m_audio.url(id, speed);
    if (url)
        co_await playFileIn(self, *url, id, startedByLearner, 1.0f);
    else
        co_await speakFallbackIn(self, text, kana, speed, id, startedByLearner);
}

Async<> Player::playFileIn(QPointer<Player> self, QUrl url, QString id, bool startedByLearner, float rate)
{
    if (!self || self->blocked() || Tasks::isCancelled()) co_return;
    self->stop();
    self->setPlayingID(id);
    self->setProgress(0);
    // Taken after stop has advanced the generation, so this playback holds the newest value.
    const qint64 g = self->m_generation.value();
    self->setStartedByLearner(startedByLearner);
    // Read before decoding, from the cache or the file header; it drives the progress fraction and
    // the length of any silent wait.
    const std::optional<double> length = self->fileDuration(url);
    // A rate that is not a number would never let the silent wait end.
    const double clamped = std::isfinite(rate)
                               ? std::clamp(double(rate), PlaybackDecoder::slowestRate, PlaybackDecoder::fastestRate)
                               : 1.0;

    if (!self->m_isMuted) {
        Scheduler& clock = self->m_scheduler;
        AudioSession& session = self->m_session;
        const std::shared_ptr<AudioSink> sink = self->m_sink;
        // Decoded away from the main thread; only files on this computer are opened.
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        const auto decode = [path, clamped] { return PlaybackDecoder::decode(path, clamped); };
        const auto clip = co_await Tasks::offMain(decode);
        // The QPointer is null if the player was destroyed during the decode.
        if (!self || !self->m_generation.isCurrent(g)) co_return;  // superseded meanwhile
        // A cancelled playback that is still current resets what is published.
        if (Tasks::isCancelled()) {
            self->stop();
            co_return;
        }
        // ClipId 0 means nothing plays, either because the decode failed or because the sink did
        // not take the clip; both fall through to the silent wait.
        const AudioSink::ClipId playing = clip ? sink->play(*clip) : 0;
        if (playing) {
            self->m_madeSound = true;
            self->m_clip = playing;
            session.begin(AudioSession::Use::playback);
            while (self && self->m_generation.isCurrent(g) && sink->isPlaying(playing) && !Tasks::isCancelled()) {
                // The sink counts seconds of the time-stretched clip, so they are scaled back to
                // the recording. 2 s played at rate 1.5 is 3 s of recording, which is progress 0.5
                // for a 6 s file.
                const double position = sink->playedSeconds(playing) * clamped;
                self->setProgress(length && *length > 0 ? std::min(position / *length, 1.0) : 0.0);
                co_await clock.sleep(progressStep);
            }
            // Pairs the begin above, however the loop ended.
            session.end();
            if (self) stopOrFinish(*self, g);
            co_return;
        }
    }
    // Muted, or the file can't be played here (unreadable, no output device).
    co_await waitSilentlyIn(self, g, length ? *length / clamped : 0.0);
    if (self) stopOrFinish(*self, g);
}

Async<> Player::speakFallbackIn(QPointer<Player> self, QString text, std::optional<QString> kana, AudioSpeed speed,
                                QString id, bool startedByLearner)
{
    if (!self || Tasks::isCancelled()) co_return;
    self->stop();
    self->setPlayingID(id);
    self->setProgress(0);
    const qint64 g = self->m_generation.value();
    self->setStartedByLearner(startedByLearner);
    if (self->m_onFallbackSpeech) self->m_onFallbackSpeech(text);
    // The callback may have destroyed the player.
    if (!self) co_return;
    // The kana from the markup when given, else derived from the text; it is stored under the
    // item's key so duration can find the rendered length.
    const QString said = kana ? *kana : SpokenKana::fromText(text);
    self->m_spoken.insert(spokenKey(id, speed), said);

    if (self->m_isMuted) {
        // No sound, so nothing is rendered: the length of speech rendered before, else a guess.
        const std::optional<double> rendered = self->m_voice->renderedSeconds(said, speed);
        co_await waitSilentlyIn(self, g, rendered ? *rendered : FallbackVoice::estimatedSeconds(text, speed));
        if (self) stopOrFinish(*self, g);
        co_return;
    }

    Scheduler& clock = self->m_scheduler;
    AudioSession& session = self->m_session;
    // Runs alongside the speech and is cancelled once the voice has finished.
    const Task<> progress = startTask(clock, fallbackProgress(self, clock, g));
    session.begin(AudioSession::Use::playback);
    // Not wrapped in a cancel handler: a cancelled caller still waits for the voice to end.
    Async<> speaking = self->m_voice->speak(text, speed, said);
    co_await std::move(speaking);
    session.end();
    progress.cancel();
    if (self) stopOrFinish(*self, g);
}

Async<> Player::fallbackProgress(QPointer<Player> self, Scheduler& clock, qint64 generation)
{
    while (!Tasks::isCancelled() && self && self->m_generation.isCurrent(generation)) {
        // 0 while the speech is rendered; it jumps to 1 only when the voice has finished.
        const FallbackVoice& voice = *self->m_voice;
        const std::optional<double> length = voice.utteranceSeconds();
        // Capped at 0.98 so that only finish shows 1; the 0.1 s floor keeps a zero length from
        // dividing by zero. 1 s played of 2 s gives 0.5.
        self->setProgress(length ? std::min(voice.playedSeconds() / std::max(0.1, *length), 0.98) : 0.0);
        co_await clock.sleep(progressStep);
    }
}

Async<> Player::waitSilentlyIn(QPointer<Player> self, qint64 generation, double seconds)
{
    if (!self) co_return;
    Scheduler& clock = self->m_scheduler;
    const Instant start = clock.now();
    while (self && self->m_generation.isCurrent(generation) && !Tasks::isCancelled()) {
        const double elapsed = secondsSince(clock, start);
        const double fraction = elapsed / seconds;
        // A length of 0 or less shows 1 on the first pass, and the check below then returns,
        // because elapsed is not less than it.
        self->setProgress(seconds > 0 && fraction < 1 ? fraction : 1.0);
        if (!(elapsed < seconds)) co_return;
        const double remaining = std::trunc((seconds - elapsed) * 1000);
        // Sleeps for the whole milliseconds left, between 1 and 30; 12.6 ms left sleeps 12 ms, and
        // 0.4 ms left sleeps 1 ms.
        co_await clock.sleep(std::chrono::milliseconds(qint64(std::max(1.0, std::min(30.0, remaining)))));
    }
}

bool Player::blocked() const
{
    // An empty function never blocks.
    return m_blocksPlayback && m_blocksPlayback();
}

void Player::stopOrFinish(Player& player, qint64 generation)
{
    // A cancelled playback resets the state, unless something newer has started since.
    if (Tasks::isCancelled() && player.m_generation.isCurrent(generation))
        player.stop();
    else
        player.finish(generation);
}

void Player::stop()
{
    // Advanced first, so every playback still awaiting sees itself superseded at its next step.
    m_generation.advance();
    if (m_clip) m_sink->stop(std::exchange(m_clip, 0));
    if (m_voice->isSpeaking()) m_voice->stopSpeaking();
    m_voice->resumeWaiting();
    setPlayingID(std::nullopt);
    setProgress(0);
    setStartedByLearner(false);
}

void Player::finish(qint64 generation)
{
    // A stale generation leaves the published state to whatever is playing now.
    if (!m_generation.isCurrent(generation)) return;
    setProgress(1);
    setPlayingID(std::nullopt);
    m_clip = 0;  // it has played out; nothing to stop
    setStartedByLearner(false);
}

std::optional<double> Player::duration(const QString& id, AudioSpeed speed)
{
    // A recording's length comes first; otherwise the rendered length of the speech stored under
    // the key, which is absent until the item has been played or prepared.
    if (const auto url = m_audio.url(id, speed)) return fileDuration(*url);
    const auto said = m_spoken.constFind(spokenKey(id, speed));
    if (said == m_spoken.cend()) return std::nullopt;
    return m_voice->renderedSeconds(*said, speed);
}

void Player::prepareLine(const QString& id, const QString& markup, AudioSpeed speed)
{
    // Nothing is rendered when muted or when a recording exists.
    if (m_isMuted || m_audio.url(id, speed)) return;
    const auto line = Markup::parse(markup);
    // Refused markup stores empty speech.
    const QString said = line ? SpokenKana::fromLine(*line) : QString();
    m_spoken.insert(spokenKey(id, speed), said);
    m_voice->prepare(said, speed);
}

std::optional<double> Player::fileDuration(const QUrl& url)
{
    // Only successful reads are kept, so a file that fails is probed again on the next call;
    // non-local URLs are never read.
    if (const auto cached = m_durations.constFind(url); cached != m_durations.cend()) return *cached;
    if (!url.isLocalFile()) return std::nullopt;
    const auto seconds = PlaybackDecoder::seconds(url.toLocalFile());
    if (seconds) m_durations.insert(url, *seconds);
    return seconds;
}

void Player::setMuted(bool muted)
{
    if (m_isMuted == muted) return;
    m_isMuted = muted;
    emit isMutedChanged();
}

void Player::setPlayingID(std::optional<QString> id)
{
    if (m_playingID == id) return;
    m_playingID = std::move(id);
    emit playingIDChanged();
}

void Player::setProgress(double progress)
{
    // Observers hear only of real changes.
    if (m_progress == progress) return;
    m_progress = progress;
    emit progressChanged();
}

void Player::setStartedByLearner(bool started)
{
    if (m_startedByLearner == started) return;
    m_startedByLearner = started;
    emit startedByLearnerChanged();
}
