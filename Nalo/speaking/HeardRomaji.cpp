/*
 * Re-spaces the romaji of what was heard so that its word breaks follow the accepted answer's
 * romaji. letterAlignment folds the letters of both sides and aligns them by edit distance.
 * alignedRomaji then places breaks where the answer divides between aligned letters.
 * heardLineRomaji and heardWordRomaji build romaji from markup words and feed it to that
 * alignment. hintRomaji fills the quoted-word-to-romaji table that the feedback hint looks up.
 */
#include "HeardRomaji.h"

#include "Markup.h"
#include "Unicode.h"

#include <algorithm>
#include <vector>

namespace HeardRomaji {

namespace {

bool isSentenceMark(const QString& letter)
{
    return letter == u"," || letter == u"." || letter == u"?" || letter == u"!";
}

// Folded without a locale: decomposed, marks dropped, case folded.
QString folded(const QString& letter)
{
    // For example, "Ō" decomposes to O plus a combining macron; the macron is dropped and the rest
    // case-folded to "o", so "ō" and "o" compare equal.
    Unicode::Scalars kept;
    for (const char32_t scalar : Unicode::scalars(letter.normalized(QString::NormalizationForm_D)))
        if (Unicode::category(scalar) != Unicode::Category::nonspacingMark) kept.push_back(scalar);
    return Unicode::fromScalars(kept).toCaseFolded();
}

bool isEdge(char32_t scalar)
{
    return Unicode::isPunctuation(scalar) || scalar == U' ' || scalar == U'\t';
}

QString firstWordOf(const RomajiLine& line)
{
    return line.words.isEmpty() ? QString() : line.words.front();
}

}

QString strippedText(const QString& text)
{
    // The long-vowel test comes first, so that mark is kept whatever class the Unicode helpers
    // give it.
    Unicode::Scalars kept;
    for (const char32_t scalar : Unicode::scalars(text))
        if (scalar == U'\u30FC' || !(Unicode::isPunctuation(scalar) || Unicode::isSymbol(scalar)))
            kept.push_back(scalar);
    return Unicode::fromScalars(kept);
}

QString trimmed(const QString& text)
{
    // Works on scalars from both ends; text made only of edge characters gives an empty string.
    const Unicode::Scalars scalars = Unicode::scalars(text);
    auto begin = scalars.begin();
    auto end = scalars.end();
    while (begin != end && isEdge(*begin))
        ++begin;
    while (end != begin && isEdge(*(end - 1)))
        --end;
    return Unicode::fromScalars(begin, end);
}

QString spacedText(const QStringList& letters, const QList<qint64>& breaks)
{
    // A break at index i puts one space before letters[i]: letters a, b, c with breaks {1} give "a
    // bc". Duplicate breaks collapse in the set, and a break at 0 gives a leading space.
    const QSet<qint64> before(breaks.begin(), breaks.end());
    QString text;
    for (qint64 i = 0; i < letters.size(); ++i) {
        if (before.contains(i)) text += u' ';
        text += letters[i];
    }
    return text;
}

qint64 cutEdges(const Alignment& alignment, const QSet<qint64>& boundaries)
{
    // Counts each place where an unaligned letter touches an aligned neighbour with no heard space
    // between them; a boundary at i means a space before letter i. For example, alignment [0,
    // none, 2] counts 2 edges, and only 1 with boundaries {1}.
    qint64 edges = 0;
    const qint64 n = alignment.size();
    for (qint64 i = 0; i < n; ++i) {
        if (alignment[i]) continue;
        if (i > 0 && alignment[i - 1] && !boundaries.contains(i)) ++edges;
        if (i + 1 < n && alignment[i + 1] && !boundaries.contains(i + 1)) ++edges;
    }
    return edges;
}

bool sameLetter(const QString& c, const QString& a)
{
    return folded(c) == folded(a);
}

Alignment letterAlignment(const QStringList& compare, const QStringList& answer, const QSet<qint64>& boundaries)
{
    QStringList c;
    QStringList a;
    for (const QString& letter : compare)
        c.append(folded(letter));
    for (const QString& letter : answer)
        a.append(folded(letter));
    // Edit-distance table: at(i, j) is the fewest edits turning the first i compare letters into
    // the first j answer letters. Row 0 and column 0 are pure insertions or deletions, and equal
    // folded letters substitute for free.
    const qsizetype rows = c.size() + 1;
    const qsizetype columns = a.size() + 1;
    std::vector<qint64> table(size_t(rows * columns));
    const auto at = [&](qsizetype i, qsizetype j) -> qint64& { return table[size_t(i * columns + j)]; };
    for (qsizetype i = 0; i < rows; ++i)
        at(i, 0) = i;
    for (qsizetype j = 0; j < columns; ++j)
        at(0, j) = j;
    for (qsizetype i = 1; i < rows; ++i)
        for (qsizetype j = 1; j < columns; ++j)
            at(i, j) =
                std::min({at(i - 1, j - 1) + (c[i - 1] == a[j - 1] ? 0 : 1), at(i - 1, j) + 1, at(i, j - 1) + 1});

    // Walks back from the bottom-right corner. Each diagonal step aligns a pair, substitutions
    // included. Diagonal-first prefers the diagonal; the other walk prefers skipping a compare
    // letter when that ties. Compare letters left over when j reaches 0 stay unaligned.
    const auto trace = [&](bool diagonalFirst) {
        Alignment alignment(c.size());
        qsizetype i = c.size();
        qsizetype j = a.size();
        while (i > 0 && j > 0) {
            const qint64 s = c[i - 1] == a[j - 1] ? 0 : 1;
            const bool diagonal = at(i, j) == at(i - 1, j - 1) + s;
            const bool up = at(i, j) == at(i - 1, j) + 1;
            if (diagonalFirst ? diagonal : (!up && diagonal)) {
                alignment[i - 1] = j - 1;
                --i;
                --j;
            } else if (up) {
                --i;
            } else {
                --j;
            }
        }
        return alignment;
    };
    Alignment first = trace(true);
    Alignment second = trace(false);
    // Keeps the walk that leaves fewer heard words cut beside unaligned letters; a tie goes to the
    // diagonal-first walk.
    return cutEdges(second, boundaries) < cutEdges(first, boundaries) ? second : first;
}

RomajiLine alignedRomaji(const QStringList& words, const QString& text, const std::optional<QString>& reference)
{
    const QStringList textLetters = Unicode::graphemes(text);
    const QStringList joinedLetters = Unicode::graphemes(words.join(u' '));
    QStringList display;
    QStringList compare;
    QSet<qint64> heardBoundaries;
    // Pairs the display text and the joined words grapheme by grapheme, up to the shorter of the
    // two. A space in the text is dropped from both lists and recorded as the index of the next
    // kept letter.
    for (qsizetype i = 0; i < textLetters.size() && i < joinedLetters.size(); ++i) {
        if (textLetters[i] == u" ") {
            heardBoundaries.insert(display.size());
        } else {
            display.append(textLetters[i]);
            compare.append(joinedLetters[i]);
        }
    }
    QStringList answer;
    QSet<qint64> answerBoundaries;
    // Answer spaces are recorded the same way. Without a reference the answer is empty, and no
    // letter is aligned.
    for (const QString& letter : Unicode::graphemes(reference.value_or(QString()))) {
        if (letter == u" ")
            answerBoundaries.insert(answer.size());
        else
            answer.append(letter);
    }
    const Alignment alignment = letterAlignment(compare, answer, heardBoundaries);

    QList<qint64> breaks;
    const qint64 n = display.size();
    // Decides, for each gap before letter k, whether a space goes there. There is never a space
    // before a sentence mark and always one after a sentence mark. Without a reference, no other
    // space is kept, heard spaces included.
    for (qint64 k = 1; k < n; ++k) {
        const bool brk = [&] {
            if (isSentenceMark(display[k])) return false;
            if (isSentenceMark(display[k - 1])) return true;
            if (!reference) return false;
            std::optional<qint64> j;
            for (qint64 p = k - 1; p >= 0 && !j; --p)
                if (alignment[p]) j = p;
            std::optional<qint64> m;
            for (qint64 p = k; p < n && !m; ++p)
                if (alignment[p]) m = p;
            // j is the nearest aligned letter before k and m the nearest aligned letter at or
            // after k. With no aligned letter on one side, the heard space is kept as it was.
            if (!j || !m) return heardBoundaries.contains(k);
            const qint64 aj = *alignment[*j];
            const qint64 am = *alignment[*m];
            // A break needs an answer space between the two aligned answer letters (aj < b <= am).
            // A heard space there stays. A new break is added only when the two answer letters are
            // adjacent, both pairs are truly the same letter, m is k, and no heard space between j
            // and k already took it. For example, heard "konnichiwa" against the answer "konnichi
            // wa" gives aj 7 and am 8, with m = k = 8, so the result is "konnichi wa".
            const bool answerDivides = std::any_of(answerBoundaries.begin(), answerBoundaries.end(),
                                                   [&](qint64 b) { return aj < b && b <= am; });
            if (!answerDivides) return false;
            if (heardBoundaries.contains(k)) return true;
            bool heardBetween = false;
            for (qint64 p = *j + 1; p < k; ++p)
                heardBetween = heardBetween || heardBoundaries.contains(p);
            return am == aj + 1 && sameLetter(compare[*j], answer[aj]) && sameLetter(compare[*m], answer[am]) && *m == k
                   && !heardBetween;
        }();
        if (brk) breaks.append(k);
    }
    // The words come from the compare letters and the text from the display letters, both split by
    // the same breaks.
    return {spacedText(compare, breaks).split(u' ', Qt::SkipEmptyParts), spacedText(display, breaks)};
}

std::optional<RomajiLine> heardLineRomaji(const QList<MarkupWord>& line, const std::optional<QString>& answer,
                                          const Romaji::Exceptions& exceptions)
{
    const auto romaji = Romaji::text(line, exceptions);
    if (!romaji) return std::nullopt;
    std::optional<QString> reference;
    if (answer)
        if (const auto parsed = Markup::parse(*answer))
            reference = Romaji::line(parsed->words, exceptions).words.join(u' ');
    return alignedRomaji(romaji->words, romaji->text, reference);
}

std::optional<QString> heardWordRomaji(const QString& word, const std::optional<QString>& reference,
                                       const QList<MarkupWord>& line, const Romaji::Exceptions& exceptions)
{
    std::optional<QList<MarkupWord>> run;
    // Tries each start d in turn, adding stripped words until their concatenation equals `word`,
    // and stops at the first one that no longer prefixes it. For example, the line words a, bc, d
    // and the word "abc" give the run a, bc.
    for (qsizetype d = 0; d < line.size() && !run; ++d) {
        QString built;
        for (qsizetype e = d; e < line.size(); ++e) {
            built += strippedText(line[e].text());
            if (!word.startsWith(built)) break;
            if (built == word) {
                run = line.mid(d, e - d + 1);
                break;
            }
        }
    }
    if (!run) return std::nullopt;
    for (const MarkupWord& w : *run)
        if (Romaji::hasBareKanji(w.segments)) return std::nullopt;
    const auto romaji = Romaji::text(*run, exceptions);
    if (!romaji) return std::nullopt;
    return trimmed(alignedRomaji(romaji->words, romaji->text, reference).words.join(u' '));
}

QMap<QString, QString> hintRomaji(const QString& answer, const HeardResult& result,
                                  const QMap<qint64, QString>& heardWords, const QStringList& extraWords,
                                  const QList<MarkupWord>& line, const Romaji::Exceptions& exceptions)
{
    QMap<QString, QString> table;
    if (!result.isClose()) return table;
    if (const auto parsed = Markup::parse(answer)) {
        const QList<MarkupWord>& words = parsed->words;
        for (const qint64 i : result.mismatches) {
            if (i < 0 || i >= words.size()) continue;
            const QString expected = strippedText(words[i].text());
            // The expected word's romaji is the first romaji word of that answer word alone,
            // stored even when empty. A heard word already in the table is not overwritten, and
            // its romaji is aligned against the expected romaji.
            const QString expectedRomaji = trimmed(firstWordOf(Romaji::line({words[i]}, exceptions)));
            table.insert(expected, expectedRomaji);
            if (!heardWords.contains(i)) continue;
            const QString heard = strippedText(heardWords.value(i));
            if (table.contains(heard)) continue;
            if (const auto heardRomaji = heardWordRomaji(heard, expectedRomaji, line, exceptions))
                table.insert(heard, *heardRomaji);
        }
    }
    // The extra words are joined without spaces, as the extra tip quotes them, and looked up
    // without a reference.
    QString extra;
    for (const QString& word : extraWords)
        extra += strippedText(word);
    if (!extra.isEmpty() && !table.contains(extra))
        if (const auto extraRomaji = heardWordRomaji(extra, std::nullopt, line, exceptions))
            table.insert(extra, *extraRomaji);
    return table;
}

bool answerHasDigits(const QString& answer, const QList<qint64>& positions)
{
    if (positions.isEmpty()) return false;
    const auto parsed = Markup::parse(answer);
    if (!parsed) return false;
    // A position counts only when one of its graphemes is a single decimal-digit scalar; positions
    // out of range are skipped.
    for (const qint64 p : positions) {
        if (p < 0 || p >= parsed->words.size()) continue;
        for (const QString& letter : Unicode::graphemes(parsed->words[p].text())) {
            const Unicode::Scalars scalars = Unicode::scalars(letter);
            if (scalars.size() == 1 && Unicode::isDecimalDigit(scalars.front())) return true;
        }
    }
    return false;
}

}
