#pragma once
#include <QString>

// An installed synthesizer voice as the fallback voice chooses among them.
struct SpeechVoice {
    // Ordered from lowest to highest. The synthesizer here knows only `standard`.
    enum class Quality { standard, enhanced, premium };

    QString identifier;  // what the synthesizer selects the voice by
    QString language;    // its language tag, e.g. "ja" or "ja-JP"
    Quality quality = Quality::standard;

    friend bool operator==(const SpeechVoice&, const SpeechVoice&) = default;
};
