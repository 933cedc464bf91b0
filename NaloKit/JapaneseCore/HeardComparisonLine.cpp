/*
 * Builds display markup for a heard transcript. Small predicates sort text into kana, kana letters
 * or punctuation, and rubySegments splits a written form and its reading into one ruby segment
 * with kana kept outside it. heardLine goes through step indices in order. Steps that attach to
 * the previous word are folded into that word's trailing kana segment, and every other step gets
 * kana, ruby or bare segments depending on its source, its candidates and whether it was
 * confirmed.
 */
#include "HeardComparison.h"

#include "Kana.h"
#include "Markup.h"
#include "Unicode.h"

#include <algorithm>

namespace HeardComparison {

namespace {

bool isKana(char32_t c)
{
    return c >= 0x3041 && c <= 0x30FF;
}

bool isKanaLetter(char32_t c)
{
    // Ends below the top of isKana's range, so the last few scalars in that range count as kana
    // but not as kana letters.
    return c >= 0x3041 && c <= 0x30FA;
}

bool attachesToPrevious(const Step& step)
{
    // A keyless step attaches unless it leads with a long vowel; a step with keys attaches only
    // when its surface begins with a word-start mark.
    if (step.keys.isEmpty() && step.lead != Step::Lead::longVowel) return true;
    const Unicode::Scalars scalars = Unicode::scalars(step.surface);
    return !scalars.empty() && Markup::isWordStartMark(scalars.front());
}

}

bool isKanaText(QStringView text)
{
    // At least one kana is needed, and any scalar that is neither kana nor punctuation rejects at
    // once, so empty or punctuation-only text yields false.
    bool anyKana = false;
    for (const char32_t c : Unicode::scalars(text)) {
        if (isKana(c))
            anyKana = true;
        else if (!Markup::isPunctuationOrSymbol(c))
            return false;
    }
    return anyKana;
}

bool isKanaLetters(QStringView text)
{
    const Unicode::Scalars scalars = Unicode::scalars(text);
    // Empty text yields true, since all_of over no scalars holds.
    return std::all_of(scalars.begin(), scalars.end(), isKanaLetter);
}

bool isPunctuationText(QStringView text)
{
    const Unicode::Scalars scalars = Unicode::scalars(text);
    // Also true for empty text.
    return std::all_of(scalars.begin(), scalars.end(), Markup::isPunctuationOrSymbol);
}

QList<MarkupSegment> rubySegments(QStringView surface, QStringView display)
{
    Unicode::Scalars written = Unicode::scalars(surface);
    // With a digit anywhere, the whole surface stays under one ruby and no kana is split off.
    if (std::any_of(written.begin(), written.end(), Unicode::isDecimalDigit))
        return {MarkupSegment::ruby(surface.toString(), display.toString())};

    Unicode::Scalars reading = Unicode::scalars(display);
    Unicode::Scalars prefix, suffix;  // suffix is collected back to front

    // Punctuation around the written form stays outside the ruby.
    while (written.size() >= 2 && Markup::isPunctuationOrSymbol(written.back())) {
        suffix.push_back(written.back());
        written.pop_back();
    }
    while (written.size() >= 2 && Markup::isPunctuationOrSymbol(written.front())) {
        prefix.push_back(written.front());
        written.erase(written.begin());
    }
    // Okurigana and kana prefixes that the reading spells the same way.
    const auto sameKana = [](char32_t writtenScalar, char32_t readingScalar) {
        // The written scalar is folded to hiragana before comparing, so katakana okurigana can
        // match a hiragana reading; a scalar that folds to more than one scalar never matches.
        const Unicode::Scalars folded = Unicode::scalars(Kana::hiragana(Unicode::fromScalar(writtenScalar)));
        return folded.size() == 1 && folded.front() == readingScalar;
    };
    // Example: 食べる read たべる drops る, then べ, and stops at 食/た because both sides are down to one
    // scalar; the result is ruby(食, た) followed by kana(べる).
    while (written.size() >= 2 && reading.size() >= 2 && isKanaLetter(written.back())
           && sameKana(written.back(), reading.back())) {
        suffix.push_back(written.back());
        written.pop_back();
        reading.pop_back();
    }
    // Prefix scalars are pushed front to back, so unlike the suffix they need no reversal.
    while (written.size() >= 2 && reading.size() >= 2 && isKanaLetter(written.front())
           && sameKana(written.front(), reading.front())) {
        prefix.push_back(written.front());
        written.erase(written.begin());
        reading.erase(reading.begin());
    }

    std::reverse(suffix.begin(), suffix.end());
    QList<MarkupSegment> segments;
    if (!prefix.empty()) segments.append(MarkupSegment::kana(Unicode::fromScalars(prefix)));
    segments.append(MarkupSegment::ruby(Unicode::fromScalars(written), Unicode::fromScalars(reading)));
    if (!suffix.empty()) segments.append(MarkupSegment::kana(Unicode::fromScalars(suffix)));
    return segments;
}

QList<MarkupWord> heardLine(const QList<qint64>& steps, const QList<bool>& exact, const PreparedHeard& heard)
{
    QList<MarkupWord> words;
    for (qsizetype p = 0; p < steps.size(); ++p) {
        // steps holds indices into heard.steps, in transcript order.
        const Step& step = heard.steps[steps[p]];
        // An attaching step that has no word before it falls through and starts a word of its own.
        if (attachesToPrevious(step) && !words.isEmpty()) {
            MarkupWord& word = words.last();
            // Extending an existing trailing kana segment merges consecutive attached pieces into
            // one segment.
            if (!word.segments.isEmpty() && word.segments.last().isKana())
                word.segments.last().text += step.surface;
            else
                word.segments.append(MarkupSegment::kana(step.surface));
            continue;
        }

        // exact may be shorter than steps, for instance empty for the default path, and any
        // missing entry counts as unconfirmed.
        const bool confirmed = p < exact.size() && exact[p];
        MarkupWord word;
        word.isParticle = step.particle;
        if (step.silent || isKanaText(step.surface))
            word.segments = {MarkupSegment::kana(step.surface)};
        else if (step.source != Lattice::Source::bare && !step.display.isEmpty() && (step.candidates == 1 || confirmed))
            word.segments = rubySegments(step.surface, step.display);
        else
            word.segments = {MarkupSegment::bare(step.surface)};
        words.append(std::move(word));
    }
    return words;
}

}
