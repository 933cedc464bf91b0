/*
 * Builds the text a voice reads for a course line, word by word. spokenFromReadings decides
 * whether a word's ruby segments give way to their readings. text then writes each segment, using
 * the reading only for ruby segments of such words.
 */
#include "VoiceText.h"

#include "Markup.h"
#include "MultiReading.h"
#include "Unicode.h"

#include <algorithm>

namespace VoiceText {

namespace {

// Whether a voice should be given the readings of this word rather than its kanji.
bool spokenFromReadings(const MarkupWord& word, const Lexicon& readings)
{
    const QList<MarkupSegment>& segments = word.segments;
    for (qsizetype k = 0; k < segments.size(); ++k) {
        const MarkupSegment& segment = segments.at(k);
        if (!segment.isRuby()) continue;
        const QString& base = segment.base();
        const Unicode::Scalars scalars = Unicode::scalars(base);
        // 何, and any ruby base holding a decimal digit, always go by their readings.
        if (base == QStringLiteral("何")) return true;
        if (std::ranges::any_of(scalars, Unicode::isDecimalDigit)) return true;
        // Bases listed in MultiReading, such as 明日, also go by their readings.
        if (MultiReading::table().contains(base)) return true;
        // A single kanji with okurigana after it ({行|い}きます) is read one way.
        if (k + 1 < segments.size() && segments.at(k + 1).isKana()) {
            const Unicode::Scalars next = Unicode::scalars(segments.at(k + 1).text);
            // Only hiragana okurigana after a single kanji skips the lexicon test.
            const bool hiraganaNext = !next.empty() && next.front() >= 0x3041 && next.front() <= 0x3096;
            if (hiraganaNext && scalars.size() == 1 && Markup::isKanji(scalars.front())) continue;
        }
        // Otherwise the lexicon decides: more than one known reading sends the whole word through
        // its readings.
        if (readings.readings(base).size() > 1) return true;
    }
    return false;
}

}

QString text(const MarkupLine& line, const Lexicon& readings)
{
    QString out;
    for (const MarkupWord& word : line.words) {
        const bool spoken = spokenFromReadings(word, readings);
        // One qualifying ruby segment switches every ruby segment of the word to its reading.
        for (const MarkupSegment& segment : word.segments)
            out += segment.isRuby() && spoken ? segment.reading : segment.text;
    }
    return out;
}

}
