/*
 * Splits text into Characters and classifies them, and supplies small list helpers for run
 * geometry: pairwise midpoints, reading boxes built from parallel lists, and the x where a run's
 * leading number ruby begins. characters() returns one-unit Characters directly when every unit
 * stands alone, and otherwise splits by the grapheme rules and keeps each result in a static table
 * for later passes. The digit and sign tests accept only Characters of exactly one scalar.
 * digitStarts gathers digitStart over a range of runs, which the layout driver uses to line up
 * number readings.
 */
#include "JapaneseTextLayout.h"

#include "Unicode.h"

#include <QHash>

#include <algorithm>

namespace JapaneseTextLayout {

namespace {

// Scalars that always stand alone as a Character: printable ASCII, CJK punctuation,
// kana without the combining sound marks, the common ideographs and the full-width
// forms. None of them joins a neighbour in a grapheme cluster.
bool standsAlone(char16_t unit)
{
    return (unit >= 0x20 && unit <= 0x7E) || (unit >= 0x3000 && unit <= 0x3029) || (unit >= 0x3030 && unit <= 0x303F)
           || (unit >= 0x3041 && unit <= 0x3096) || (unit >= 0x309B && unit <= 0x30FF)
           || (unit >= 0x3400 && unit <= 0x4DBF) || (unit >= 0x4E00 && unit <= 0x9FFF)
           || (unit >= 0xFF01 && unit <= 0xFF60);
}

}

QStringList characters(const QString& text)
{
    // Course text is almost always made of Characters of one UTF-16 unit each, which
    // need no break rules.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return standsAlone(c.unicode()); })) {
        // Each UTF-16 unit becomes a string of its own. An empty text also takes this path,
        // because all_of is true on an empty range, so it returns an empty list.
        QStringList list;
        list.reserve(text.size());
        for (QChar c : text)
            list.append(QString(c));
        return list;
    }
    // Splitting by the break rules is dear, and the same few texts come back on every pass.
    static QHash<QString, QStringList> split;
    // The table lives for the whole program and is never cleared, so it gains one entry for each
    // distinct text that misses the fast path.
    if (auto found = split.constFind(text); found != split.constEnd()) return *found;
    QStringList characters = Unicode::graphemes(text);
    split.insert(text, characters);
    return characters;
}

namespace {

// Accepts a single non-surrogate unit or a well-formed high/low surrogate pair. An empty string, a
// lone surrogate, or a Character of several scalars (such as a digit followed by a combining mark)
// gives nullopt, so isDigit and isSign reject it.
std::optional<char32_t> singleScalar(const QString& character)
{
    if (character.size() == 1 && !character.at(0).isSurrogate()) return character.at(0).unicode();
    if (character.size() == 2 && character.at(0).isHighSurrogate() && character.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(character.at(0), character.at(1));
    return std::nullopt;
}

}

bool isDigit(const QString& character)
{
    const auto scalar = singleScalar(character);
    return scalar && Unicode::isDecimalDigit(*scalar);
}

// Goes by Characters, not scalars, so any multi-scalar Character makes the text fail. An empty
// text skips the loop and returns true.
bool isAllDigits(const QString& text)
{
    for (const QString& character : characters(text))
        if (!isDigit(character)) return false;
    return true;
}

// Unlike isAllDigits, this tests every scalar on its own, so a Character made of several scalars
// passes only if each of its scalars passes.
bool isKanaOrPunctuation(const QString& text)
{
    for (char32_t scalar : Unicode::scalars(text))
        if (!(scalar >= 0x3041 && scalar <= 0x30FF) && !Unicode::isPunctuation(scalar)) return false;
    return true;
}

bool isSign(const QString& character)
{
    const auto scalar = singleScalar(character);
    if (!scalar) return false;
    return Unicode::isPunctuation(*scalar) || (Unicode::isSymbol(*scalar) && *scalar != U'ー');
}

// The output is as long as the shorter list. For example, a = {0, 10, 20} and b = {2, 4} give {1,
// 7}.
QList<qreal> midpoints(const QList<qreal>& a, const QList<qreal>& b)
{
    QList<qreal> out;
    const qsizetype n = std::min(a.size(), b.size());
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append((a[i] + b[i]) / 2);
    return out;
}

// Stops at the shortest of the three lists. Box i gets piece index firstPiece + i, so a firstPiece
// of 3 numbers the readings 3, 4, 5 and so on.
QList<JapaneseRunGeometry::Box> readingBoxes(const QStringList& texts, const QList<qreal>& xs,
                                             const QList<qreal>& widths, qreal size, qint64 firstPiece)
{
    QList<JapaneseRunGeometry::Box> boxes;
    const qsizetype n = std::min({texts.size(), xs.size(), widths.size()});
    boxes.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        boxes.append(JapaneseRunGeometry::Box{texts[i], xs[i], widths[i], size, firstPiece + i, false});
    return boxes;
}

// Gives nullopt for an index outside either list, a run with no pieces, or a first piece that has
// no reading or whose text is empty or not all digits. It also gives nullopt when the run has no
// base boxes. Otherwise it returns the x of the run's first base box.
std::optional<qreal> digitStart(qint64 run, const QList<JapaneseRun>& runs, const QList<JapaneseRunGeometry>& geometry)
{
    if (run < 0 || run >= runs.size() || run >= geometry.size() || runs[run].pieces.isEmpty()) return std::nullopt;
    const JapaneseRun::Piece& first = runs[run].pieces.first();
    if (!first.reading || first.text.isEmpty() || !isAllDigits(first.text)) return std::nullopt;
    if (geometry[run].bases.isEmpty()) return std::nullopt;
    return geometry[run].bases.first().x;
}

// Covers the half-open range [from, to) and skips runs that give no start, so the result can be
// shorter than the range and does not line up with run indices.
QList<qreal> digitStarts(qint64 from, qint64 to, const QList<JapaneseRun>& runs,
                         const QList<JapaneseRunGeometry>& geometry)
{
    QList<qreal> starts;
    for (qint64 run = from; run < to; ++run)
        if (const auto start = digitStart(run, runs, geometry)) starts.append(*start);
    return starts;
}

}
