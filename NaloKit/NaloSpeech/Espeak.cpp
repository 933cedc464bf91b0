/*
 * Turns text into mono speech clips at the espeak-ng library's own sample rate. library() sets the
 * library up once, registers collect() as its callback and lists its voices. Each synthesis sets
 * the library's shared voice and rate and runs it synchronously under one lock, and collect()
 * gathers the samples into a Collector until the stop flag is set.
 */
#include "Espeak.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

struct Library {
    int sampleRate = 0;  // 0 when the library could not be made ready
    QList<SpeechVoice> voices;
};

// What one synthesis collects; reaches the callback through the event's user data.
struct Collector {
    QByteArray samples;
    const std::atomic<bool>* stop = nullptr;
};

// The count is in 16-bit samples, hence two bytes each; returning 1 makes the library abort the
// synthesis, 0 lets it go on.
int collect(short* samples, int count, espeak_EVENT* events)
{
    auto* collector = events ? static_cast<Collector*>(events->user_data) : nullptr;
    if (!collector) return 0;
    if (samples && count > 0) collector->samples.append(reinterpret_cast<const char*>(samples), qsizetype(count) * 2);
    return collector->stop->load() ? 1 : 0;
}

std::mutex& libraryLock()
{
    static std::mutex lock;
    return lock;
}

const Library& library()
{
    // Made once, the first time any thread asks; synthesize() calls this before it takes the same
    // lock, so the two never nest.
    static const Library ready = [] {
        std::lock_guard guard(libraryLock());
        Library made;
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        // A failed setup leaves sampleRate at 0, which synthesize() takes as unusable.
        if (rate <= 0) return made;
        made.sampleRate = rate;
        espeak_SetSynthCallback(collect);
        if (const espeak_VOICE** list = espeak_ListVoices(nullptr)) {
            for (int i = 0; list[i]; ++i) {
                const espeak_VOICE* voice = list[i];
                // Languages are a list of (priority byte, name, NUL); the first is the voice's own.
                const char* language = voice->languages && voice->languages[0] ? voice->languages + 1 : "";
                made.voices.append({QString::fromUtf8(voice->identifier ? voice->identifier : voice->name),
                                    QString::fromUtf8(language), SpeechVoice::Quality::standard});
            }
        }
        return made;
    }();
    return ready;
}

}

namespace Espeak {

const QList<SpeechVoice>& voices()
{
    return library().voices;
}

PcmClip synthesize(const QString& text, const std::optional<QString>& voice, int wordsPerMinute,
                   const std::atomic<bool>& stop)
{
    const Library& ready = library();
    PcmClip clip{ready.sampleRate, 1, {}};
    // An unready library or empty text gives a clip without samples.
    if (ready.sampleRate <= 0 || text.isEmpty()) return clip;

    std::lock_guard guard(libraryLock());
    const QByteArray name = voice ? voice->toUtf8() : QByteArray(ESPEAKNG_DEFAULT_VOICE);
    // An unknown voice name falls back to the default voice rather than failing.
    if (espeak_SetVoiceByName(name.constData()) != EE_OK) espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE);
    espeak_SetParameter(espeakRATE, std::clamp(wordsPerMinute, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);

    const QByteArray utf8 = text.toUtf8();
    Collector collector{{}, &stop};
    // The size includes the terminating NUL.
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collector);
    clip.samples = std::move(collector.samples);
    return clip;
}

}
