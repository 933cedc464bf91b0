/*
 * Turns a heard take into display words without comparing it to anything. words() builds a lattice
 * of readings over the tokens and walks them left to right. At each position it takes either the
 * longest multi-token run with exactly one reading, or the single token with whatever reading it
 * can trust. joinsPrevious() decides whether that piece glues onto the word before it, and
 * append() does the gluing, merging neighbouring kana segments. endings() and prefixes() are the
 * fixed lists that joinsPrevious() consults.
 */
#include "HeardNormalizingWords.h"

#include "DeviceReader.h"
#include "HeardComparison.h"
#include "HeardNormalizing.h"
#include "Lattice.h"
#include "Markup.h"
#include "Unicode.h"
#include "WorkBudget.h"

#include <algorithm>
#include <vector>

namespace HeardNormalizing {

const QStringList& endings()
{
    static const QStringList list{
        QStringLiteral("ます"),     QStringLiteral("まし"),   QStringLiteral("ませ"), QStringLiteral("ましょ"),
        QStringLiteral("ましょう"), QStringLiteral("た"),     QStringLiteral("て"),   QStringLiteral("たい"),
        QStringLiteral("ない"),     QStringLiteral("なかっ"),
    };
    return list;
}

const QStringList& prefixes()
{
    static const QStringList list{QStringLiteral("お"), QStringLiteral("ご")};
    return list;
}

bool joinsPrevious(const QList<HeardToken>& tokens, qsizetype index)
{
    // Index 0 has no word before it, and indexes out of range never join.
    if (index <= 0 || index >= tokens.size()) return false;
    const QString& w = tokens[index].surface;
    if (w.isEmpty()) return false;
    // A token that folds to nothing is punctuation or space, so it always joins the word before; a
    // token whose first scalar passes Markup::isWordStartMark joins too.
    if (fold(w).isEmpty()) return true;
    if (Markup::isWordStartMark(Unicode::scalars(w).front())) return true;

    const HeardToken& p = tokens[index - 1];
    // Nothing joins onto a word that is itself only punctuation.
    if (fold(p.surface).isEmpty()) return false;
    // After お or ご the token joins unless that prefix was flagged a particle, so お + 茶 becomes one
    // word.
    if (prefixes().contains(p.surface)) return !p.particle;
    if (p.particle) return false;
    if (endings().contains(w)) return true;
    // ん and う join only as the rest of ませ + ん and ましょ + う.
    if (w == u"ん") return p.surface == u"ませ";
    if (w == u"う") return p.surface == u"ましょ";
    // し joins only when the next token is an ending, as in 話 + し + ます.
    if (w == u"し") return index + 1 < tokens.size() && endings().contains(tokens[index + 1].surface);
    // で joins a word that ends in ん and holds a kanji, as in 読ん + で.
    if (w == u"で") {
        const Unicode::Scalars scalars = Unicode::scalars(p.surface);
        return p.surface.endsWith(u"ん") && std::any_of(scalars.begin(), scalars.end(), Markup::isKanji);
    }
    return false;
}

void append(const QList<MarkupSegment>& segments, bool particle, bool joining, QList<MarkupWord>& words)
{
    // A piece that does not join, or the first piece, starts a new word with its own particle
    // flag.
    if (!joining || words.isEmpty()) {
        words.append(MarkupWord{segments, particle});
        return;
    }
    MarkupWord word = words.takeLast();
    for (const MarkupSegment& segment : segments) {
        // Kana next to kana merge into one segment, so 食べ + ます keeps a single kana run after the
        // kanji rather than two.
        if (segment.isKana() && !word.segments.isEmpty() && word.segments.last().isKana())
            word.segments.last().text += segment.text;
        else
            word.segments.append(segment);
    }
    // A joined word is never a particle.
    word.isParticle = false;
    words.append(std::move(word));
}

QList<MarkupWord> words(const HeardTake& take, const Lexicon& lexicon)
{
    WorkBudget budget = WorkBudget::unlimited();
    const Lattice lattice = Lattice::build(take.tokens, lexicon, budget, 400);
    const QList<HeardToken>& tokens = take.tokens;
    const qsizetype n = tokens.size();
    // An empty take yields no words, although the lattice is still built first.
    if (n == 0) return {};

    QList<MarkupWord> result;
    qsizetype i = 0;
    while (i < n) {
        std::vector<const Lattice::Edge*> readable;  // not bare, starting at i
        for (const Lattice::Edge& edge : lattice.edges)
            if (edge.from == i && edge.source != Lattice::Source::bare) readable.push_back(&edge);

        // The longest run with exactly one reading; several readings of one run
        // are ambiguous, so a shorter run is tried.
        std::vector<qint64> ends;
        // Only runs over two or more tokens count here; single tokens take the path further down.
        for (const Lattice::Edge* edge : readable)
            if (edge->to > i + 1 && std::find(ends.begin(), ends.end(), edge->to) == ends.end())
                ends.push_back(edge->to);
        // Longest end first, so the first end with exactly one edge wins: with two edges ending at
        // 5 and one ending at 3, the run to 3 is picked.
        std::sort(ends.begin(), ends.end(), std::greater<>());
        const Lattice::Edge* run = nullptr;
        for (const qint64 end : ends) {
            const auto count = std::count_if(readable.begin(), readable.end(),
                                             [&](const Lattice::Edge* edge) { return edge->to == end; });
            if (count == 1) {
                run = *std::find_if(readable.begin(), readable.end(),
                                    [&](const Lattice::Edge* edge) { return edge->to == end; });
                break;
            }
        }
        // A run whose display is empty falls through to the single-token path at i.
        if (run && !run->display.isEmpty()) {
            append(HeardComparison::rubySegments(run->surface, run->display), false, joinsPrevious(tokens, i), result);
            i = run->to;
            continue;
        }

        const HeardToken& token = tokens[i];
        const QString& written = token.surface;
        const QString folded = fold(written);
        std::vector<const Lattice::Edge*> single;
        for (const Lattice::Edge* edge : readable)
            if (edge->to == i + 1) single.push_back(edge);

        // By default the written form stays bare, with no reading.
        QList<MarkupSegment> segments{MarkupSegment::bare(written)};
        bool particle = false;
        // Tokens that are only punctuation, or all kana, become kana; the particle flag holds only
        // when the folded form is one of DeviceReader's particle surfaces.
        if (folded.isEmpty() || HeardComparison::isKanaText(written)) {
            segments = {MarkupSegment::kana(written)};
            particle = token.particle && DeviceReader::particleSurfaces().contains(folded);
        } else if (DeviceReader::isLatinWord(folded)) {
            // bare
        } else if (Lattice::tokenKana(token.reading, folded)) {
            // When Lattice::tokenKana accepts the token's own reading, the display of the first
            // single-token edge is used, unless that display is stretched.
            if (!single.empty()) {
                const Lattice::Edge& first = *single.front();
                // A reading with ー over a surface without it is a guess about the
                // sound, not a reading of the kanji.
                const bool stretched = first.source == Lattice::Source::analyzer && first.display.contains(u'ー')
                                       && !written.contains(u'ー');
                if (!stretched && !first.display.isEmpty())
                    segments = HeardComparison::rubySegments(written, first.display);
            }
        } else if (single.size() == 1 && !single.front()->display.isEmpty()) {
            segments = HeardComparison::rubySegments(written, single.front()->display);
        }
        // Joining is decided from the raw tokens, whichever path built the segments.
        append(segments, particle, joinsPrevious(tokens, i), result);
        ++i;
    }
    return result;
}

}
