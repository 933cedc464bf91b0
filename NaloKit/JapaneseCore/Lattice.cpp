#include "Lattice.h"

#include "DeviceReader.h"
#include "HeardNormalizing.h"
#include "JapaneseNumbers.h"
#include "Kana.h"
#include "Markup.h"
#include "MultiReading.h"
#include "RomajiKana.h"
#include "Unicode.h"

#include <algorithm>
#include <vector>

namespace {

// The longest run of tokens looked up as one word, and the longest that may
// hold anything but digits, numerals and dashes.
constexpr qsizetype longestRun = 9;
constexpr qsizetype longestWordRun = 4;

QStringList kanaKeys(const QString& reading, bool particle = false)
{
    if (reading.isEmpty()) return {};
    return Kana::keys(QList<MarkupWord>{MarkupWord{{MarkupSegment::kana(reading)}, particle}});
}

bool byCodePoint(const QString& a, const QString& b)
{
    const Unicode::Scalars x = Unicode::scalars(a);
    const Unicode::Scalars y = Unicode::scalars(b);
    return std::ranges::lexicographical_compare(x, y);
}

bool isNumberLike(const QString& folded)
{
    if (folded.isEmpty()) return false;
    const std::u32string_view numerals = Lattice::numeralScalars();
    const std::u32string_view dashes = Lattice::dashScalars();
    for (char32_t c : Unicode::scalars(folded)) {
        const bool digit = c >= U'0' && c <= U'9';
        if (!digit && numerals.find(c) == std::u32string_view::npos && dashes.find(c) == std::u32string_view::npos)
            return false;
    }
    return true;
}

QSet<QStringList> numberKeys(const QList<Lattice::Candidate>& candidates)
{
    QSet<QStringList> keys;
    for (const Lattice::Candidate& c : candidates)
        if (c.source == Lattice::Source::number) keys.insert(c.keys);
    return keys;
}

// The most kana は and へ of one token that are each also read as a particle.
constexpr qsizetype particleAlternativesPerToken = 4;

// Readings of a token written in kana with one of its は or へ read as the particle
// (わ, え), or, for a token taken as the particle, its plain reading.
QStringList particleAlternatives(const QString& kana, const QString& folded, bool particle)
{
    if (particle) return {kana};
    if (Kana::hiragana(folded) != kana) return {};
    const Unicode::Scalars written = Unicode::scalars(folded);
    QStringList out;
    for (size_t p = 0; p < written.size() && out.size() < particleAlternativesPerToken; ++p) {
        const char32_t c = written[p];
        if (c != U'は' && c != U'へ') continue;
        Unicode::Scalars read = Unicode::scalars(kana);
        read[p] = c == U'は' ? U'わ' : U'え';
        out.append(Unicode::fromScalars(read));
    }
    return out;
}

// The edges in build order, with the index that finds an edge by start, end and keys.
class Builder {
public:
    explicit Builder(qsizetype tokenCount) : m_hasSingle(size_t(tokenCount), false) {}

    Lattice::Edge* known(qint64 from, qint64 to, const QStringList& keys)
    {
        const auto it = m_index.constFind(Lattice::EdgeKey{from, to, keys});
        return it == m_index.constEnd() ? nullptr : &m_edges[*it];
    }

    void add(Lattice::Edge edge)
    {
        m_index.insert(Lattice::EdgeKey{edge.from, edge.to, edge.keys}, m_edges.size());
        if (edge.to == edge.from + 1) m_hasSingle[size_t(edge.from)] = true;
        m_edges.append(std::move(edge));
    }

    bool hasSingle(qsizetype i) const { return m_hasSingle[size_t(i)]; }
    QList<Lattice::Edge> take() { return std::move(m_edges); }

private:
    QList<Lattice::Edge> m_edges;
    QHash<Lattice::EdgeKey, qsizetype> m_index;
    std::vector<bool> m_hasSingle;
};

}

const QHash<QString, QString>& Lattice::latinWords()
{
    static const QHash<QString, QString> words{
        {QStringLiteral("OK"), QStringLiteral("おーけー")},
        {QStringLiteral("Ok"), QStringLiteral("おーけー")},
        {QStringLiteral("ok"), QStringLiteral("おーけー")},
        {QStringLiteral("Suica"), QStringLiteral("すいか")},
        {QStringLiteral("PASMO"), QStringLiteral("ぱすも")},
        {QStringLiteral("ATM"), QStringLiteral("えーてぃーえむ")},
        {QStringLiteral("Wi-Fi"), QStringLiteral("わいふぁい")},
        {QStringLiteral("WiFi"), QStringLiteral("わいふぁい")},
        {QStringLiteral("IC"), QStringLiteral("あいしー")},
        {QStringLiteral("JR"), QStringLiteral("じぇいあーる")},
        {QStringLiteral("LINE"), QStringLiteral("らいん")},
        {QStringLiteral("PayPay"), QStringLiteral("ぺいぺい")},
    };
    return words;
}

std::u32string_view Lattice::numeralScalars()
{
    return U"〇零一二三四五六七八九十百千万億兆";
}

std::u32string_view Lattice::dashScalars()
{
    return U"-\u2010\u2011\u2012\u2013\u2014\u2015\u2212\u30FC";
}

std::optional<QString> Lattice::latinWordReading(QStringView word)
{
    // Keys of the table that differ only in case share one reading, so the
    // case-blind lookup can keep one entry per lower-cased key.
    static const QHash<QString, QString> lowered = [] {
        QHash<QString, QString> out;
        const QHash<QString, QString>& words = latinWords();
        for (auto it = words.begin(); it != words.end(); ++it)
            out.insert(it.key().toLower(), it.value());
        return out;
    }();

    QString w = word.toString();
    w.replace(QChar(0x2010), QLatin1Char('-')).replace(QChar(0x2011), QLatin1Char('-'));
    w.replace(QChar(0x2019), QLatin1Char('\''));
    const QHash<QString, QString>& words = latinWords();
    if (const auto it = words.constFind(w); it != words.constEnd()) return *it;
    if (const auto it = lowered.constFind(w.toLower()); it != lowered.constEnd()) return *it;
    return std::nullopt;
}

bool Lattice::hasNumeral(QStringView text)
{
    const std::u32string_view numerals = numeralScalars();
    for (char32_t c : Unicode::scalars(text))
        if ((c >= U'0' && c <= U'9') || numerals.find(c) != std::u32string_view::npos) return true;
    return false;
}

std::optional<QString> Lattice::tokenKana(const std::optional<QString>& reading, QStringView surface)
{
    if (surface.isEmpty()) return std::nullopt;
    if (DeviceReader::isLatinWord(surface)) {
        if (auto fixed = latinWordReading(surface)) return fixed;
        return Romaji::kana(surface);
    }
    const QString source = reading ? *reading : surface.toString();
    QString kana = Markup::strippingPunctuation(Kana::hiragana(HeardNormalizing::fold(source)));
    if (!Markup::isHiraganaReading(kana)) return std::nullopt;
    return kana;
}

QList<Lattice::Candidate> Lattice::candidates(const QString& text, const Lexicon& lexicon)
{
    QList<Candidate> out;
    QStringList taught = lexicon.foldedReadings(text).values();
    std::ranges::sort(taught, byCodePoint);
    for (const QString& r : taught)
        out.append(Candidate{r, Source::lexicon, kanaKeys(r)});

    const QHash<QString, QStringList>& several = MultiReading::table();
    if (const auto it = several.constFind(text); it != several.constEnd())
        for (const QString& r : *it)
            out.append(Candidate{r, Source::multiReading, kanaKeys(r)});

    if (hasNumeral(text))
        for (const QString& r : JapaneseNumbers::readings(text))
            out.append(Candidate{r, Source::number, kanaKeys(r)});
    return out;
}

Lattice Lattice::build(const QList<HeardToken>& tokens, const Lexicon& lexicon, WorkBudget& budget, qint64 cap)
{
    const qsizetype n = tokens.size();
    cap = std::max<qint64>(cap, 0);
    QStringList folded;
    folded.reserve(n);
    for (const HeardToken& token : tokens)
        folded.append(HeardNormalizing::fold(token.surface));

    Builder builder(n);

    // Each token's own reading.
    for (qsizetype i = 0; i < n; ++i) {
        const HeardToken& token = tokens.at(i);
        if (folded.at(i).isEmpty()) {
            builder.add(Edge{i, i + 1, token.surface, {}, {}, Source::analyzer, false, {}, false, true});
            continue;
        }
        const std::optional<QString> kana = tokenKana(token.reading, folded.at(i));
        if (!kana) continue;
        const bool particle = token.particle && DeviceReader::particleSurfaces().contains(folded.at(i));
        const QStringList keys = kanaKeys(*kana, particle);
        if (!builder.known(i, i + 1, keys))
            builder.add(Edge{i, i + 1, token.surface, *kana, keys, Source::analyzer, particle, *kana, false, true});

        // Where the tokenizer cut the text is a guess: a は or へ it took for a
        // particle may be part of a word (これ、はいて), and one it buried in a word
        // may be the particle (さとう / はいりません). Both readings stay open.
        for (const QString& other : particleAlternatives(*kana, folded.at(i), particle)) {
            const QStringList otherKeys = kanaKeys(other);
            if (builder.known(i, i + 1, otherKeys)) continue;
            builder.add(Edge{i, i + 1, token.surface, other, otherKeys, Source::analyzer, false, *kana, false, true});
        }
    }

    // The readings that the course, the several-readings table and the number
    // rules give single tokens.
    for (qsizetype i = 0; i < n; ++i) {
        if (folded.at(i).isEmpty()) continue;
        const QList<Candidate> found = candidates(folded.at(i), lexicon);
        const QSet<QStringList> numbers = numberKeys(found);
        for (const Candidate& c : found) {
            const bool number = numbers.contains(c.keys);
            if (Edge* edge = builder.known(i, i + 1, c.keys)) {
                if (edge->source == Source::analyzer) {
                    edge->source = c.source;
                    edge->display = c.reading;
                }
                if (number) edge->number = true;
                continue;
            }
            builder.add(
                Edge{i, i + 1, tokens.at(i).surface, c.reading, c.keys, c.source, false, c.reading, number, true});
        }
    }

    std::vector<bool> numberLike(size_t(n), false);
    for (qsizetype i = 0; i < n; ++i)
        numberLike[size_t(i)] = isNumberLike(folded.at(i));

    // Runs of tokens: a recogniser may cut one word in two (3 / 時). Only here does
    // the cost grow faster than the tokens, so the runs are short, their edges
    // counted against the cap and charged to the budget.
    qint64 made = 0;
    for (qsizetype a = 0; a < n; ++a) {
        if (folded.at(a).isEmpty()) continue;
        QString text;
        QString surface;
        bool allNumberLike = true;
        const qsizetype end = std::min(a + longestRun, n);
        for (qsizetype b = a; b < end; ++b) {
            allNumberLike = allNumberLike && numberLike[size_t(b)];
            if (b >= a + longestWordRun && !allNumberLike) break;
            text += folded.at(b);
            surface += tokens.at(b).surface;
            if (b == a) continue;
            if (folded.at(b).isEmpty() || made >= cap || !budget.hasRoom()) continue;
            const QList<Candidate> found = candidates(text, lexicon);
            const QSet<QStringList> numbers = numberKeys(found);
            for (const Candidate& c : found) {
                const bool number = numbers.contains(c.keys);
                if (Edge* edge = builder.known(a, b + 1, c.keys)) {
                    if (number) edge->number = true;
                    continue;
                }
                if (made >= cap) continue;
                const qint64 work = std::max<qint64>(c.keys.size(), 1);
                if (!budget.fits(work)) continue;
                budget.charge(work);
                made += 1;
                builder.add(Edge{a, b + 1, surface, c.reading, c.keys, c.source, false, c.reading, number, false});
            }
        }
    }

    // What nothing could read is kept as written, so every token still has an edge.
    QSet<qint64> bare;
    for (qsizetype i = 0; i < n; ++i) {
        if (folded.at(i).isEmpty() || builder.hasSingle(i)) continue;
        bare.insert(i);
        // One key per scalar, symbols included: a heard ★ is something said that
        // matches nothing, not silence.
        QStringList keys;
        for (char32_t c : Unicode::scalars(folded.at(i)))
            keys.append(u'#' + Unicode::fromScalar(c));
        builder.add(Edge{i, i + 1, tokens.at(i).surface, {}, keys, Source::bare, false, {}, false, true});
    }

    return Lattice{builder.take(), n, std::move(bare)};
}

size_t qHash(const Lattice::Edge& edge, size_t seed) noexcept
{
    return qHashMulti(seed, edge.from, edge.to, edge.surface, edge.reading, edge.keys, quint8(edge.source),
                      edge.particle, edge.display, edge.number, edge.base);
}

size_t qHash(const Lattice::EdgeKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.from, key.to, key.keys);
}
