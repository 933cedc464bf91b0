/*
 * Turns an accepted answer into packed mora keys with word indices, and a transcript's lattice
 * into a step graph that the alignment reads. Each lattice edge becomes a Step that holds its
 * packed keys. It also records how its first mora may merge with what came before (a leading い or
 * う folding, a leading ー repeating) and what it leaves for the next step. stepKeys applies that
 * context. prepareHeard indexes outgoing steps per node and finds the fewest and most keys along
 * complete paths, which it uses to flag transcripts too long for the answer. packKey turns every
 * key into an integer, so both sides compare without text.
 */
#include "HeardComparison.h"

#include "Kana.h"
#include "Markup.h"
#include "Unicode.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <utility>

namespace HeardComparison {

namespace {

// A mora without any kana reading on the expected side: unique per position,
// and of a form (top byte 0xFF) that no heard key can take.
constexpr quint64 unreadableBase = 0xFF00000000000000ULL;
// The caller's cap on the lattice's run lookups is clamped into 0 … this value.
constexpr qint64 runLookupCeiling = 400;

bool isVowel(QChar c)
{
    return c == u'a' || c == u'i' || c == u'u' || c == u'e' || c == u'o';
}

// An empty reading gives no morae at all rather than an empty word.
QList<MoraItem> moraeOfKana(const QString& reading, bool particle)
{
    if (reading.isEmpty()) return {};
    return Kana::morae({MarkupWord{{MarkupSegment::kana(reading)}, particle}});
}

// Punctuation is stripped first, so a leading mark does not hide the kana. A leading い or う counts
// only when the first mora's plain key is that bare vowel; otherwise the step reads as plain.
Step::Lead leadOf(const QString& reading, const QList<MoraItem>& items)
{
    const Unicode::Scalars scalars = Unicode::scalars(Markup::strippingPunctuation(reading));
    if (scalars.empty()) return Step::Lead::plain;
    switch (scalars.front()) {
    case U'い':
        return !items.isEmpty() && items.first().plainKey == u"i" ? Step::Lead::i : Step::Lead::plain;
    case U'う':
        return !items.isEmpty() && items.first().plainKey == u"u" ? Step::Lead::u : Step::Lead::plain;
    case U'ー':
        return Step::Lead::longVowel;
    default:
        return Step::Lead::plain;
    }
}

}

// Hashes exactly the fields operator== compares, so equal values always hash equally.
size_t qHash(const Context& context, size_t seed) noexcept
{
    return qHashMulti(seed, context.fold, context.longVowel);
}

size_t qHash(const State& state, size_t seed) noexcept
{
    return qHashMulti(seed, state.node, state.context, state.offset, state.times);
}

quint64 hashKey(QStringView key)
{
    // The top byte is overwritten with 0xFE, a byte UTF-8 never contains, so a hashed key can
    // never equal a packed key of up to 8 bytes.
    quint64 hash = 0xCBF29CE484222325ULL;
    for (const char byte : key.toUtf8()) {
        hash ^= quint64(quint8(byte));
        hash *= 0x100000001B3ULL;
    }
    return (hash & 0x00FFFFFFFFFFFFFFULL) | 0xFE00000000000000ULL;
}

// Byte i fills bits 8i … 8i+7; for example "ka" packs to 0x616B, with 'k' (0x6B) in the low byte.
quint64 packKey(QStringView key)
{
    const QByteArray bytes = key.toUtf8();
    if (bytes.size() > 8) return hashKey(key);
    quint64 packed = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        packed |= quint64(quint8(bytes[i])) << (8 * i);
    return packed;
}

quint64 oKey()
{
    static const quint64 key = packKey(u"o");
    return key;
}

quint64 eKey()
{
    static const quint64 key = packKey(u"e");
    return key;
}

// An empty answer gives no words and so no keys.
PreparedExpected prepareExpected(const QString& answer)
{
    QList<MarkupWord> words;
    if (const auto line = Markup::parse(answer))
        words = line->words;
    else if (!answer.isEmpty())
        words = {MarkupWord{{MarkupSegment::kana(answer)}, false}};

    PreparedExpected prepared;
    const QList<MoraItem> items = Kana::morae(words);
    prepared.keys.reserve(items.size());
    prepared.word.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const MoraItem& item = items[i];
        // A key starting with '#' is unreadable and gets unreadableBase plus its own index. Two
        // such keys then differ from each other and from every heard key.
        prepared.keys.append(item.key.startsWith(u'#') ? unreadableBase + quint64(i) : packKey(item.key));
        prepared.word.append(item.word);
    }
    return prepared;
}

Step makeStep(const Lattice::Edge& edge, qint64 candidates)
{
    Step step;
    step.from = edge.from;
    step.to = edge.to;
    step.keys.reserve(edge.keys.size());
    for (const QString& key : edge.keys)
        step.keys.append(packKey(key));

    // The morae are rebuilt from the edge's reading only to find the lead and the last sound; the
    // step's keys come from edge.keys.
    const QList<MoraItem> items = moraeOfKana(edge.reading, edge.particle);
    step.lead = leadOf(edge.reading, items);
    // A silent step has no keys and no ー, so stepKeys hands the incoming context on unchanged.
    step.silent = step.keys.isEmpty() && step.lead != Step::Lead::longVowel;

    // Without a kana reading, the last raw key stands in for both the sound and the key.
    std::optional<std::pair<QString, QString>> last;  // (last sound, last key)
    if (!items.isEmpty())
        last = {items.last().plainKey, items.last().key};
    else if (!edge.keys.isEmpty())
        last = {edge.keys.last(), edge.keys.last()};
    if (last) {
        const auto& [sound, key] = *last;
        // A last sound ending in o or e lets a following leading う or い stand for that vowel; for
        // と, sound "to" gives fold o.
        if (!sound.isEmpty() && !sound.startsWith(u'#')) {
            if (sound.back() == u'o')
                step.foldAfter = oKey();
            else if (sound.back() == u'e')
                step.foldAfter = eKey();
        }
        // A key ending in a vowel leaves just that vowel for a following ー ("to" leaves "o"); any
        // other key is repeated whole.
        if (key.isEmpty() || key.startsWith(u'#') || !isVowel(key.back()))
            step.longAfter = packKey(key);
        else
            step.longAfter = packKey(QString(key.back()));
    }

    step.base = edge.base;
    step.number = edge.number;
    step.particle = edge.particle;
    step.source = edge.source;
    step.surface = edge.surface;
    step.display = edge.display;
    step.candidates = candidates;
    return step;
}

StepReading stepKeys(const Step& step, const Context& context)
{
    if (step.silent) return {step.keys, 0, context};
    const Context after{step.foldAfter, step.longAfter};
    switch (step.lead) {
    case Step::Lead::plain:
        return {step.keys, 0, after};
    case Step::Lead::u:
    case Step::Lead::i: {
        const quint64 foldKey = step.lead == Step::Lead::u ? oKey() : eKey();
        // The alternate is offered only when the previous step folds to the vowel this lead may
        // stand for: う after o, い after e.
        const quint64 alternate = context.fold == foldKey ? foldKey : 0;
        // A lone う that stood for the second o of とう ends the fold, so a second
        // う does not fold again, and leaves o for a following ー to repeat.
        if (step.keys.size() == 1 && alternate != 0) return {step.keys, alternate, Context{0, foldKey}};
        return {step.keys, alternate, after};
    }
    case Step::Lead::longVowel:
        break;
    }
    // A ー prepends the vowel it repeats. With longVowel o and no keys of its own, it reads [o] and
    // keeps o as the fold, so a following う may still fold.
    if (context.longVowel != 0) {
        QList<quint64> keys;
        keys.reserve(step.keys.size() + 1);
        keys.append(context.longVowel);
        keys.append(step.keys);
        if (!step.keys.isEmpty()) return {keys, 0, after};
        const bool folds = context.longVowel == oKey() || context.longVowel == eKey();
        return {keys, 0, Context{folds ? context.longVowel : 0, context.longVowel}};
    }
    if (!step.keys.isEmpty()) return {step.keys, 0, after};
    // A ー with nothing to repeat and no keys reads as nothing; it keeps the fold but leaves no
    // long vowel.
    return {step.keys, 0, Context{context.fold, 0}};
}

// From each node takes the first outgoing step that spans exactly one token. A node without such a
// step adds nothing to the path.
QList<qint64> defaultPath(qint64 nodes, const QList<QList<qint64>>& outgoing, const QList<Step>& steps)
{
    QList<qint64> path;
    for (qint64 a = 0; a < nodes && a < outgoing.size(); ++a) {
        for (const qint64 s : outgoing[a]) {
            if (steps[s].to == a + 1) {
                path.append(s);
                break;
            }
        }
    }
    return path;
}

PreparedHeard prepareHeard(const Lattice& lattice, qint64 expectedCount, bool skipJudging)
{
    PreparedHeard heard;
    QHash<std::pair<qint64, qint64>, qint64> spans;
    // Counts the non-bare edges per span; every edge on that span, bare or not, gets this count as
    // its candidates.
    for (const Lattice::Edge& edge : lattice.edges)
        if (edge.source != Lattice::Source::bare) ++spans[{edge.from, edge.to}];

    heard.steps.reserve(lattice.edges.size());
    for (const Lattice::Edge& edge : lattice.edges)
        heard.steps.append(makeStep(edge, spans.value({edge.from, edge.to}, 0)));

    heard.nodes = std::max<qint64>(lattice.tokenCount, 0);
    heard.outgoing.resize(heard.nodes + 1);
    for (qint64 s = 0; s < heard.steps.size(); ++s) {
        const Step& step = heard.steps[s];
        // Steps with a span that is out of range or not forward are kept in steps but never
        // entered in outgoing.
        if (step.from >= 0 && step.from <= heard.nodes && step.to > step.from && step.to <= heard.nodes)
            heard.outgoing[step.from].append(s);
    }

    // Key counts of complete paths. A node whose longest is negative is not reached,
    // and its shortest (still the sentinel) is never read.
    std::vector<qint64> shortest(size_t(heard.nodes + 1), std::numeric_limits<qint64>::max());
    std::vector<qint64> longest(size_t(heard.nodes + 1), -1);
    shortest[0] = 0;
    longest[0] = 0;
    // Nodes are visited in increasing order and every step goes forward, so each node is final
    // before it is read. Only longest counts the extra key a ー may prepend.
    for (qint64 n = 0; n < heard.nodes; ++n) {
        if (longest[n] < 0) continue;
        for (const qint64 s : heard.outgoing[n]) {
            const Step& step = heard.steps[s];
            const qint64 keys = step.keys.size();
            shortest[step.to] = std::min(shortest[step.to], shortest[n] + keys);
            longest[step.to] =
                std::max(longest[step.to], longest[n] + keys + (step.lead == Step::Lead::longVowel ? 1 : 0));
        }
    }
    const qint64 last = heard.nodes;
    heard.shortest = shortest[last] == std::numeric_limits<qint64>::max() ? 0 : shortest[last];
    heard.longest = std::max<qint64>(longest[last], 0);
    // Too long when the fewest heard keys exceed 4/3 of the expected keys: with 6 expected, 9
    // heard is too long (24 < 27), but 8 is not.
    heard.tooLong = !skipJudging && 4 * expectedCount < 3 * heard.shortest;
    heard.defaultPath = defaultPath(heard.nodes, heard.outgoing, heard.steps);
    return heard;
}

PreparedHeard prepareHeard(const QString& heard, const QList<HeardToken>& tokens, const Lexicon& lexicon,
                           WorkBudget& budget, qint64 cap, qint64 expectedCount, bool skipJudging)
{
    Q_UNUSED(heard);  // everything is read from the tokens
    // For example, a cap of 1000 becomes 400 and a cap of −5 becomes 0.
    const qint64 lookups = std::min(std::max<qint64>(cap, 0), runLookupCeiling);
    return prepareHeard(Lattice::build(tokens, lexicon, budget, lookups), expectedCount, skipJudging);
}

}
