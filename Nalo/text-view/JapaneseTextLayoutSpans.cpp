/*
 * Splits playback progress between words: each word takes a share of [0, 1] in proportion to its
 * Kana::keys count, and wordStates compares a progress value with each span.
 */
#include "JapaneseTextLayout.h"

#include "Kana.h"

namespace JapaneseTextLayout {

QList<Span> wordSpans(const QList<MarkupWord>& words)
{
    QList<double> weights;
    double sum = 0;
    for (const MarkupWord& word : words) {
        const qsizetype keys = Kana::keys(QList<MarkupWord>{word}).size();
        // A word with no keys still gets weight 1, so every word has a non-empty span. Example:
        // weights 2, 1, 1 give [0, .5], [.5, .75], [.75, 1].
        weights.append(keys > 0 ? double(keys) : 1.0);
        sum += weights.last();
    }
    QList<Span> spans;
    // No words means no spans.
    if (sum == 0) return spans;
    double f = 0;
    for (double weight : weights) {
        const double end = f + weight / sum;
        spans.append(Span{f, end});
        f = end;
    }
    return spans;
}

QList<WordState> wordStates(const QList<MarkupWord>& words, double progress)
{
    return wordStates(wordSpans(words), progress);
}

QList<WordState> wordStates(const QList<Span>& spans, double progress)
{
    QList<WordState> states;
    states.reserve(spans.size());
    for (const Span& span : spans) {
        // Progress of 1 or more marks every word as said, even if rounding leaves the last end
        // just below 1.
        if (progress >= span.end || progress >= 1)
            states.append(WordState::said);
        else if (progress >= span.start)
            states.append(WordState::current);
        else
            states.append(WordState::hidden);
    }
    return states;
}

}
