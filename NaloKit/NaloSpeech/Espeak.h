#pragma once
#include "PcmClip.h"
#include "SpeechVoice.h"

#include <QList>
#include <QString>

#include <atomic>
#include <optional>

// The speech synthesizer library, made ready once per process on first use. It keeps
// global state, so synthesis runs one text at a time; callable from any thread.
namespace Espeak {

// The installed voices with their first language, in the library's order; empty when
// the library's data can't be found.
const QList<SpeechVoice>& voices();

// The text spoken by the voice (the library's default voice when absent or unknown) at
// `wordsPerMinute` (clamped to what the library allows), as mono 16-bit samples. Ends
// early, with what was made so far, once `stop` is set. Empty when nothing could be made.
PcmClip synthesize(const QString& text, const std::optional<QString>& voice, int wordsPerMinute,
                   const std::atomic<bool>& stop);

}
