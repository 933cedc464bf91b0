/*
 * Produces cut versions of a heard take for the answer check. variants() finds the content tokens,
 * meaning those that do not fold to nothing, and turns the first and last few into markup words
 * with word(). It then compares the kana keys of each leading or trailing run against each
 * courtesy word, skipping any word that an accepted answer starts or ends with. droppingShadowed()
 * prunes the leading matches. Each remaining cut, alone or paired with another, becomes a take
 * through slice(), which keeps the tokens lying between.
 */
#include "JapaneseCourtesy.h"

#include "HeardNormalizing.h"
#include "Kana.h"
#include "Markup.h"

#include <algorithm>

namespace JapaneseCourtesy {

namespace {

// One leading courtesy match: its kana keys and the number of content tokens it covers.
struct LeadingCut {
    QStringList keys;
    qsizetype count = 0;  // content tokens cut off
};

bool startsWith(const QStringList& list, const QStringList& prefix)
{
    return prefix.size() <= list.size() && std::equal(prefix.begin(), prefix.end(), list.begin());
}

bool endsWith(const QStringList& list, const QStringList& suffix)
{
    return suffix.size() <= list.size() && std::equal(suffix.rbegin(), suffix.rend(), list.rbegin());
}

// When both あの and あのう were found at the start, cutting あの alone would leave
// a stray う: keep only the longer cut.
QList<LeadingCut> droppingShadowed(const QList<LeadingCut>& cuts)
{
    QList<LeadingCut> kept;
    for (const LeadingCut& cut : cuts) {
        const bool shadowed = std::ranges::any_of(cuts, [&](const LeadingCut& other) {
            // A cut is shadowed when another cut's keys are strictly longer and begin with its
            // keys.
            return cut.keys.size() < other.keys.size() && startsWith(other.keys, cut.keys);
        });
        if (!shadowed) kept.append(cut);
    }
    return kept;
}

}

const QStringList& leadingWords()
{
    static const QStringList words{QStringLiteral("すみません"), QStringLiteral("あの"), QStringLiteral("あのう"),
                                   QStringLiteral("えっと")};
    return words;
}

const QStringList& trailingWords()
{
    static const QStringList words{QStringLiteral("ありがとうございます"), QStringLiteral("ありがとう"),
                                   QStringLiteral("どうも")};
    return words;
}

MarkupWord word(const HeardToken& token)
{
    const QString surface = HeardNormalizing::fold(token.surface);
    // Without a reading, the folded surface serves as its own reading.
    const QString reading = token.reading ? HeardNormalizing::fold(*token.reading) : surface;
    const QString kana = Markup::strippingPunctuation(Kana::hiragana(reading));
    // Only a reading that is all hiragana after stripping punctuation gives kana; the particle
    // flag then also needs the surface to be among Markup's particle words.
    if (Markup::isHiraganaReading(kana)) {
        const bool particle = token.particle && Markup::particleWords().contains(surface);
        return MarkupWord{{MarkupSegment::kana(kana)}, particle};
    }
    return MarkupWord{{MarkupSegment::bare(surface)}, false};
}

std::optional<HeardTake> slice(const QList<HeardToken>& tokens, const QList<qsizetype>& content, qsizetype a,
                               qsizetype b)
{
    // a and b index content, not tokens, and b is exclusive.
    if (a < 0 || b > content.size() || a >= b) return std::nullopt;
    HeardTake take;
    // Copies from the first chosen content token through the last, so punctuation between them
    // stays and anything outside is dropped; content {0, 2, 3} with a = 1 and b = 3 takes tokens 2
    // through 3.
    take.tokens = tokens.mid(content.at(a), content.at(b - 1) - content.at(a) + 1);
    for (const HeardToken& token : take.tokens)
        take.text += token.surface;
    return take;
}

QList<HeardTake> variants(const QString& text, const QList<HeardToken>& tokens, const QStringList& answers)
{
    QList<HeardTake> result{HeardTake{text, tokens}};

    QList<qsizetype> content;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (!HeardNormalizing::fold(tokens.at(i).surface).isEmpty()) content.append(i);
    // With no content tokens there is nothing to cut, so only the take itself is returned.
    if (content.isEmpty()) return result;

    QList<QStringList> answerKeys;
    for (const QString& answer : answers)
        if (const auto line = Markup::parse(answer)) answerKeys.append(Kana::keys(line->words));

    const qsizetype n = content.size();
    // When n is under twice the window, head and tail overlap; with n = 4 both hold the same four
    // words.
    const qsizetype window = std::min(n, searchWindow);
    // Only the words within the window at either end can be cut.
    QList<MarkupWord> head;
    for (qsizetype i = 0; i < window; ++i)
        head.append(word(tokens.at(content.at(i))));
    QList<MarkupWord> tail;
    for (qsizetype i = n - window; i < n; ++i)
        tail.append(word(tokens.at(content.at(i))));

    // The keys of each run of words at either end do not depend on the courtesy word
    // looked for: read them once. headKeys[u - 1] are the keys of the first u words,
    // tailKeys[w - 1] those of the last w.
    QList<QStringList> headKeys;
    QList<QStringList> tailKeys;
    for (qsizetype k = 1; k <= window; ++k) {
        headKeys.append(Kana::keys(head.mid(0, k)));
        tailKeys.append(Kana::keys(tail.mid(window - k, k)));
    }

    QList<LeadingCut> leading;
    for (const QString& courtesy : leadingWords()) {
        const QStringList keys = Kana::keys(QStringView(courtesy));
        // A courtesy word that begins some accepted answer is never cut.
        if (std::ranges::any_of(answerKeys, [&](const QStringList& a) { return startsWith(a, keys); })) continue;
        for (qsizetype u = 1; u <= window; ++u)
            if (headKeys.at(u - 1) == keys) leading.append(LeadingCut{keys, u});
    }
    leading = droppingShadowed(leading);

    QList<qsizetype> trailingStarts;
    for (const QString& courtesy : trailingWords()) {
        const QStringList keys = Kana::keys(QStringView(courtesy));
        if (std::ranges::any_of(answerKeys, [&](const QStringList& a) { return endsWith(a, keys); })) continue;
        for (qsizetype w = 1; w <= window; ++w) {
            const qsizetype t = n - w;
            // t is the content index where the trailing word starts, and the same start found
            // through two words is kept only once.
            if (tailKeys.at(w - 1) == keys && !trailingStarts.contains(t)) trailingStarts.append(t);
        }
    }

    const auto append = [&](qsizetype a, qsizetype b) {
        std::optional<HeardTake> take = slice(tokens, content, a, b);
        // slice refuses empty ranges, and a take that is already present is not added again.
        if (take && !result.contains(*take)) result.append(std::move(*take));
    };
    for (const LeadingCut& cut : leading)
        append(cut.count, n);
    for (qsizetype t : trailingStarts)
        append(0, t);
    for (const LeadingCut& cut : leading)
        for (qsizetype t : trailingStarts)
            if (cut.count < t) append(cut.count, t);
    return result;
}

}
