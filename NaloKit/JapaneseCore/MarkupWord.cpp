/*
 * Derives a word's written form and its hiragana reading from its segments, and hashes the
 * segments in order followed by the particle flag.
 */
#include "MarkupWord.h"

#include "Kana.h"
#include "Markup.h"

QString MarkupWord::text() const
{
    QString out;
    for (const MarkupSegment& segment : segments)
        out += segment.text;
    return out;
}

QString MarkupWord::reading() const
{
    QString out;
    for (const MarkupSegment& segment : segments) {
        switch (segment.kind) {
        case MarkupSegment::Kind::kana:
            out += segment.text;
            break;
        case MarkupSegment::Kind::ruby:
            out += segment.reading;
            break;
        // Bare text has no reading, so a word made only of bare segments reads as empty.
        case MarkupSegment::Kind::bare:
            break;
        }
    }
    // Kana conversion runs over the whole joined text first, and punctuation and symbols are
    // removed afterwards.
    return Markup::strippingPunctuation(Kana::hiragana(out));
}

size_t qHash(const MarkupWord& word, size_t seed) noexcept
{
    for (const MarkupSegment& segment : word.segments)
        seed = qHashMulti(seed, segment);
    return qHashMulti(seed, word.isParticle);
}
