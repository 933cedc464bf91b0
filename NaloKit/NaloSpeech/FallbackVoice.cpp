#include "FallbackVoice.h"

#include "DeviceReader.h"
#include "Espeak.h"
#include "Kana.h"
#include "SpokenKana.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// The synthesizer keeps global state: all synthesis goes to this one thread.
QThreadPool& speechThread()
{
    // Lives for the whole process, like the sink it feeds.
    static auto* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

// Where rendered speech is kept: the kana and the speed it was said at.
QString renderKey(const QString& kana, AudioSpeed speed)
{
    return (speed == AudioSpeed::slow ? QStringLiteral("slow:") : QStringLiteral("natural:")) + kana;
}

bool isLanguage(const QString& language, QLatin1String tag)
{
    return language.compare(tag, Qt::CaseInsensitive) == 0;
}

// The best of the voices that `matches`, the first of equal quality.
template <class Matches>
std::optional<SpeechVoice> best(const QList<SpeechVoice>& voices, Matches matches)
{
    std::optional<SpeechVoice> chosen;
    for (const SpeechVoice& voice : voices)
        if (matches(voice.language) && (!chosen || voice.quality > chosen->quality)) chosen = voice;
    return chosen;
}

}

// One render of a kana at a speed. It may be queued twice (ahead of the rest when a
// line rendered ahead is wanted at once); whichever runs first makes it.
struct FallbackVoice::Rendering {
    std::atomic<bool> claimed{false};
};

FallbackVoice::FallbackVoice(Scheduler& scheduler, std::shared_ptr<AudioSink> sink, QObject* parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_sink(std::move(sink))
{
    connect(m_sink.get(), &AudioSink::finished, this, &FallbackVoice::clipFinished);
}

FallbackVoice::~FallbackVoice()
{
    stopSpeaking();
    resumeWaiting();
}

Async<> FallbackVoice::speak(QString text, AudioSpeed speed)
{
    const Continuation<> waiting = begin(SpokenKana::fromText(text), speed);
    co_await waiting;
}

Async<> FallbackVoice::speak(QString text, AudioSpeed speed, QString kana)
{
    const Continuation<> waiting = begin(kana, speed);
    co_await waiting;
}

Continuation<> FallbackVoice::begin(const QString& kana, AudioSpeed speed)
{
    if (isSpeaking()) stopSpeaking();
    resumeWaiting();

    const quint64 utterance = ++m_lastUtterance;
    m_speaking = utterance;
    m_speakingKey = renderKey(kana, speed);
    const Continuation<> waiting;
    m_waiting = waiting;
    m_waitingUtterance = utterance;

    if (kana.isEmpty())
        synthesized(utterance, PcmClip{});  // nothing to say
    else if (const auto kept = m_clips.constFind(m_speakingKey); kept != m_clips.cend())
        synthesized(utterance, *kept);
    else
        render(kana, speed, true);
    return waiting;
}

void FallbackVoice::prepare(const QString& kana, AudioSpeed speed)
{
    const QString key = renderKey(kana, speed);
    if (kana.isEmpty() || m_clips.contains(key)) return;
    render(kana, speed, false);
}

std::optional<double> FallbackVoice::renderedSeconds(const QString& kana, AudioSpeed speed) const
{
    const auto length = m_lengths.constFind(renderKey(kana, speed));
    if (length == m_lengths.cend()) return std::nullopt;
    return *length;
}

void FallbackVoice::render(const QString& kana, AudioSpeed speed, bool now)
{
    const QString key = renderKey(kana, speed);
    std::shared_ptr<Rendering>& rendering = m_rendering[key];
    // Already on its way: a line wanted now is queued once more, ahead of those rendered
    // ahead, in case it is still waiting behind them.
    if (rendering && (!now || rendering->claimed.load())) return;
    if (!rendering) rendering = std::make_shared<Rendering>();

    // The result comes back through the application's event queue; it is dropped when
    // the voice has gone by then.
    auto deliver = std::make_shared<std::function<void(PcmClip)>>(
        [self = QPointer<FallbackVoice>(this), key](PcmClip clip) {
            if (self) self->made(key, clip);
        });
    const int wordsPerMinute = FallbackVoice::wordsPerMinute(speed);
    speechThread().start(
        [job = rendering, kana, wordsPerMinute, deliver]() mutable {
            if (job->claimed.exchange(true)) return;
            static const std::atomic<bool> wholeText{false};
            const auto voice = japaneseVoice();
            PcmClip clip = Espeak::synthesize(kana, voice ? std::optional(voice->identifier) : std::nullopt,
                                              wordsPerMinute, wholeText);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [deliver = std::move(deliver), clip = std::move(clip)] { (*deliver)(clip); },
                Qt::QueuedConnection);
        },
        now ? 1 : 0);
}

void FallbackVoice::made(const QString& key, const PcmClip& clip)
{
    m_rendering.remove(key);
    // Known before a sound is made, so whoever reads the length reads what is heard.
    if (!clip.isEmpty()) {
        m_lengths.insert(key, clip.seconds());
        keep(key, clip);
    }
    if (m_speaking && !m_clip && !m_silence && m_speakingKey == key) synthesized(m_speaking, clip);
    if (!clip.isEmpty()) emit rendered();
}

void FallbackVoice::keep(const QString& key, const PcmClip& clip)
{
    m_clipOrder.removeOne(key);
    m_clipOrder.append(key);
    m_clips.insert(key, clip);
    while (m_clipOrder.size() > keptClips)
        m_clips.remove(m_clipOrder.takeFirst());
}

void FallbackVoice::synthesized(quint64 utterance, const PcmClip& clip)
{
    if (utterance != m_speaking) return;  // stopped or replaced meanwhile
    if (!clip.isEmpty()) keep(m_speakingKey, clip);
    m_clipSeconds = clip.seconds();
    m_clip = clip.isEmpty() ? 0 : m_sink->play(clip);
    if (m_clip) return;
    // Nothing to say: the utterance is over at once.
    if (clip.isEmpty()) {
        ended(utterance);
        return;
    }
    // Nowhere to say it (no output device): the line still takes its length, in silence,
    // as a recording does, so that a step waiting for it doesn't rush through.
    m_silentSince = m_scheduler.now();
    const auto length = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(m_clipSeconds));
    m_silence = m_scheduler.schedule(m_silentSince + length, [self = QPointer<FallbackVoice>(this), utterance] {
        if (!self || utterance != self->m_speaking || !self->m_silence) return;
        self->m_silence = 0;
        self->ended(utterance);
    });
}

void FallbackVoice::clipFinished(AudioSink::ClipId clip)
{
    if (clip == 0 || clip != m_clip) return;
    m_clip = 0;
    ended(m_speaking);
}

void FallbackVoice::ended(quint64 utterance)
{
    if (utterance == m_speaking) m_speaking = 0;
    report(utterance);
}

void FallbackVoice::stopSpeaking()
{
    if (!m_speaking) return;
    if (m_clip) m_sink->stop(std::exchange(m_clip, 0));
    if (m_silence) m_scheduler.cancel(std::exchange(m_silence, 0));
    report(std::exchange(m_speaking, 0));
}

std::optional<double> FallbackVoice::utteranceSeconds() const
{
    if (!m_speaking || (!m_clip && !m_silence)) return std::nullopt;
    return m_clipSeconds;
}

double FallbackVoice::playedSeconds() const
{
    if (m_speaking && m_silence)
        return std::min(std::chrono::duration<double>(m_scheduler.now() - m_silentSince).count(), m_clipSeconds);
    return m_speaking && m_clip ? m_sink->playedSeconds(m_clip) : 0.0;
}

void FallbackVoice::report(quint64 utterance)
{
    // Only the utterance still awaited may end the wait: the report of one that has been
    // replaced can come after the newer call has begun to wait.
    m_scheduler.post([self = QPointer<FallbackVoice>(this), utterance] {
        if (self && utterance != 0 && self->m_waitingUtterance == utterance) self->resumeWaiting();
    });
}

void FallbackVoice::resumeWaiting()
{
    if (!m_waiting) return;
    const Continuation<> waiting = std::move(*m_waiting);
    m_waiting.reset();
    m_waitingUtterance = 0;
    waiting.resume();
}

double FallbackVoice::estimatedSeconds(const QString& text, AudioSpeed speed)
{
    QList<MarkupWord> words;
    for (const HeardToken& token : DeviceReader::read(text))
        words.append(MarkupWord{{MarkupSegment::kana(token.reading.value_or(token.surface))}, false});
    const auto morae = std::max<qsizetype>(Kana::keys(words).size(), 1);
    const double perMora = speed == AudioSpeed::natural ? 0.125 : 0.19;
    return std::max(0.6, 0.2 + double(morae) * perMora);
}

std::optional<SpeechVoice> FallbackVoice::japaneseVoice()
{
    return japaneseVoice(Espeak::voices());
}

std::optional<SpeechVoice> FallbackVoice::japaneseVoice(const QList<SpeechVoice>& installed)
{
    // Language tags are compared without regard to case; the synthesizer writes them in
    // lower case ("ja-jp").
    if (auto voice =
            best(installed, [](const QString& language) { return isLanguage(language, QLatin1String("ja-JP")); }))
        return voice;
    return best(installed, [](const QString& language) {
        return isLanguage(language, QLatin1String("ja"))
               || language.startsWith(QLatin1String("ja-"), Qt::CaseInsensitive);
    });
}

double FallbackVoice::rate(AudioSpeed speed)
{
    return speed == AudioSpeed::natural ? 0.45 : 0.32;
}

int FallbackVoice::wordsPerMinute(AudioSpeed speed)
{
    // At 350 × the rate the synthesizer's Japanese voice says a mora in about the time
    // the estimate allows for one (0.125 s natural, 0.19 s slow).
    return int(std::lround(rate(speed) * 350));
}
