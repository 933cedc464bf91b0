/*
 * Groups markup words into JapaneseRun values and supplies the helpers the ruby layout needs. A
 * word whose first character is in the joiners set is folded into the previous run, and each run
 * records the indices of its words. walkKana scans neighbouring pieces for kana and punctuation;
 * kanaAfter, kanaBefore and localKana turn that scan into a KanaStretch, the kana found plus
 * whether a ruby lies beyond it. Further helpers find punctuation at a run's edges, group digits
 * into base units, count digit rubies, and flag marked runs and runs that start with a lone
 * particle word.
 */
#include "JapaneseTextLayout.h"

#include "Unicode.h"

#include <algorithm>

namespace JapaneseTextLayout {

namespace {

// Splits the literal into scalars and stores each as its own string, so lookups by character
// string match multi-unit characters.
QSet<QString> scalarSet(const QString& literal)
{
    QSet<QString> set;
    for (char32_t scalar : Unicode::scalars(literal))
        set.insert(Unicode::fromScalar(scalar));
    return set;
}

// Why a walk over neighbouring pieces stopped.
enum class WalkEnd { reading, other, exhausted };

struct Walk {
    QString kana;
    WalkEnd end = WalkEnd::exhausted;
};

// Collects kana and punctuation from the start of pieces until a piece with a reading, a digit or
// any other character, or the end. The kana gathered before the stop is kept.
Walk walkKana(const QList<JapaneseRun::Piece>& pieces)
{
    Walk walk;
    for (const JapaneseRun::Piece& piece : pieces) {
        if (piece.reading) {
            walk.end = WalkEnd::reading;
            return walk;
        }
        for (const QString& character : characters(piece.text)) {
            if (isDigit(character) || !isKanaOrPunctuation(character)) {
                walk.end = WalkEnd::other;
                return walk;
            }
            walk.kana += character;
        }
    }
    return walk;
}

QString reversedCharacters(const QString& text)
{
    QStringList list = characters(text);
    std::reverse(list.begin(), list.end());
    return list.join(QString());
}

}

// Built once on first use and shared afterwards.
const QSet<QString>& joiners()
{
    static const QSet<QString> set = scalarSet(
        QStringLiteral("。、，．！？」』）〕】〉》・…ー：；ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"));
    return set;
}

const QSet<QString>& particles()
{
    static const QSet<QString> set = scalarSet(QStringLiteral("はがをにへでとものかねよ"));
    return set;
}

// Ruby segments are kept even with empty text; empty plain segments are dropped.
QList<JapaneseRun> runs(const QList<MarkupWord>& words)
{
    QList<JapaneseRun> out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QList<JapaneseRun::Piece> pieces;
        for (const MarkupSegment& segment : words[i].segments) {
            if (segment.isRuby())
                pieces.append(JapaneseRun::Piece{segment.text, segment.reading});
            else if (!segment.text.isEmpty())
                pieces.append(JapaneseRun::Piece{segment.text, std::nullopt});
        }
        // Words with no pieces, or whose first piece has no text, belong to no run.
        if (pieces.isEmpty() || pieces.first().text.isEmpty()) continue;
        const QString first = characters(pieces.first().text).first();
        // The first surviving word, or one not starting with a joiner, opens a new run.
        if (out.isEmpty() || !joiners().contains(first)) {
            out.append(JapaneseRun{pieces, {qint64(i)}});
            continue;
        }
        JapaneseRun& last = out.last();
        // Plain text is merged into a trailing plain piece; pieces with readings stay separate.
        // last.pieces is never empty, since runs are only created from non-empty pieces.
        for (const JapaneseRun::Piece& piece : pieces) {
            if (!piece.reading && !last.pieces.last().reading)
                last.pieces.last().text += piece.text;
            else
                last.pieces.append(piece);
        }
        last.words.append(i);
    }
    return out;
}

QString text(const QList<JapaneseRun::Piece>& pieces)
{
    QString out;
    for (const JapaneseRun::Piece& piece : pieces)
        out += piece.text;
    return out;
}

QString leadingPunctuation(const QList<JapaneseRun::Piece>& pieces)
{
    QString out;
    for (const QString& character : characters(text(pieces))) {
        if (!isSign(character)) break;
        out += character;
    }
    return out;
}

// A run made only of signs, or an empty one, has no trailing punctuation, so the same characters
// are not counted as both leading and trailing.
QString trailingPunctuation(const QList<JapaneseRun::Piece>& pieces)
{
    const QStringList list = characters(text(pieces));
    if (std::all_of(list.begin(), list.end(), isSign)) return {};
    qsizetype from = list.size();
    while (from > 0 && isSign(list[from - 1]))
        --from;
    return list.mid(from).join(QString());
}

KanaStretch kanaAfter(const QList<JapaneseRun::Piece>& pieces, const std::optional<JapaneseRun::Piece>& next)
{
    const Walk walk = walkKana(pieces);
    switch (walk.end) {
    case WalkEnd::reading:
        return {walk.kana, true};
    case WalkEnd::other:
        return {walk.kana, false};
    case WalkEnd::exhausted:
        break;
    }
    // When the walk runs off the end, whether a ruby lies beyond depends on the next piece having
    // a reading.
    return {walk.kana, next && next->reading.has_value()};
}

// Walks outward to the left by reversing the previous pieces and their characters; the last piece
// of twoBefore plays the role of the next piece.
KanaStretch kanaBefore(const std::optional<QList<JapaneseRun::Piece>>& twoBefore,
                       const QList<JapaneseRun::Piece>& previous)
{
    QList<JapaneseRun::Piece> reversed;
    reversed.reserve(previous.size());
    for (auto it = previous.crbegin(); it != previous.crend(); ++it)
        reversed.append(JapaneseRun::Piece{reversedCharacters(it->text), it->reading});
    std::optional<JapaneseRun::Piece> next;
    if (twoBefore && !twoBefore->isEmpty()) next = twoBefore->last();
    return kanaAfter(reversed, next);
}

KanaStretch localKana(const QList<JapaneseRun::Piece>& pieces, const std::optional<KanaStretch>& edge)
{
    const Walk walk = walkKana(pieces);
    switch (walk.end) {
    case WalkEnd::reading:
        return {walk.kana, true};
    case WalkEnd::other:
        return {walk.kana, false};
    case WalkEnd::exhausted:
        break;
    }
    // At the run edge, the outer context's rubyBeyond carries over only when that context has no
    // kana of its own, meaning the ruby sits right at the edge.
    return {walk.kana, edge && edge->kana.isEmpty() && edge->rubyBeyond};
}

bool hasDigitRubies(const QList<JapaneseRun>& runs)
{
    int count = 0;
    for (const JapaneseRun& run : runs)
        for (const JapaneseRun::Piece& piece : run.pieces)
            if (piece.reading && !piece.text.isEmpty() && isAllDigits(piece.text)) ++count;
    // Digit-ruby mode needs at least two all-digit ruby bases across all runs.
    return count >= 2;
}

// A digit starts a unit that absorbs the digits and commas after it; every other character is its
// own unit. Example: "12,3x" gives "12,3" and "x", and ",1" gives "," and "1".
QStringList baseUnits(const QString& text)
{
    QStringList units;
    bool digitUnit = false;
    for (const QString& character : characters(text)) {
        const bool digit = isDigit(character);
        if (digitUnit && (digit || character == u"," || character == u"，")) {
            units.last() += character;
            continue;
        }
        units.append(character);
        digitUnit = digit;
    }
    return units;
}

// Returns the indices of runs that contain at least one marked word.
QList<qint64> markedRuns(const QList<JapaneseRun>& runs, const QSet<qint64>& marks)
{
    QList<qint64> out;
    for (qsizetype k = 0; k < runs.size(); ++k)
        if (std::any_of(runs[k].words.begin(), runs[k].words.end(), [&](qint64 w) { return marks.contains(w); }))
            out.append(k);
    return out;
}

// True for a single kana segment holding exactly one non-sign character that is in the particles
// set.
bool isParticleWord(const QList<MarkupSegment>& segments)
{
    if (segments.size() != 1 || !segments.first().isKana()) return false;
    QString kept;
    qsizetype count = 0;
    for (const QString& character : characters(segments.first().text)) {
        if (isSign(character)) continue;
        kept = character;
        ++count;
    }
    return count == 1 && particles().contains(kept);
}

QList<bool> glue(const QList<JapaneseRun>& runs, const QList<MarkupWord>& words)
{
    QList<bool> flags;
    flags.reserve(runs.size());
    for (qsizetype k = 0; k < runs.size(); ++k) {
        const qint64 first = runs[k].words.isEmpty() ? -1 : runs[k].words.first();
        // The first run is never glued, and an out-of-range word index counts as not a particle.
        flags.append(k > 0 && first >= 0 && first < words.size() && isParticleWord(words[first].segments));
    }
    return flags;
}

}
