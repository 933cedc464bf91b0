/*
 * Marks the words of a correction's better line that hold characters missing from the learner's
 * said line, and finds the heard words that spell a correction's said text. Both work on graphemes
 * with whitespace, punctuation and symbols dropped, ー kept. For marks, each grapheme is folded for
 * case and width and mapped to a small integer, and a longest-common-subsequence table over the
 * two sequences decides which better characters are matched. MarksCache keeps the marks for each
 * said and better pair.
 */
#include "CorrectionMatching.h"

#include "JapaneseText.h"
#include "Markup.h"
#include "TalkLines.h"
#include "Unicode.h"

#include <vector>

namespace CorrectionMatching {

namespace {

bool comparable(const QString& character)
{
    const Unicode::Scalars scalars = Unicode::scalars(character);
    if (scalars.empty()) return false;
    const char32_t first = scalars.front();
    // Checked first, so ー counts even where the class tests below would drop it.
    if (first == U'ー') return true;
    return !Unicode::isWhiteSpace(first) && !Unicode::isPunctuation(first) && !Unicode::isSymbol(first);
}

// The written form of markup, or the text itself when it isn't markup.
QString writtenForm(const QString& text)
{
    const auto line = Markup::parse(text);
    return line ? line->text() : text;
}

// Folded characters as small numbers, so the table compares integers.
class Folds {
public:
    // Ids are handed out in first-seen order from 0, and every character with the same folded form
    // gets the same id.
    int id(const QString& character)
    {
        const QString folded = Unicode::foldCaseAndWidth(character);
        const auto found = m_ids.constFind(folded);
        if (found != m_ids.constEnd()) return *found;
        const int made = int(m_ids.size());
        m_ids.insert(folded, made);
        return made;
    }

private:
    QHash<QString, int> m_ids;
};

}

QString comparableText(const QString& text)
{
    QString out;
    for (const QString& character : Unicode::graphemes(text))
        if (comparable(character)) out += character;
    return out;
}

QSet<qint64> correctionMarks(const QString& said, const QString& better)
{
    const QList<MarkupWord> words = TalkLines::words(better);
    const QStringList saidCharacters = Unicode::graphemes(writtenForm(said));

    struct Character {
        int folded;
        qint64 word;
    };
    Folds folds;
    std::vector<Character> b;
    for (qint64 w = 0; w < words.size(); ++w)
        for (const QString& character : Unicode::graphemes(words[w].text()))
            if (comparable(character)) {
                // Past maxComparable comparable characters on either side, there are no marks at
                // all.
                if (qsizetype(b.size()) == maxComparable) return {};
                b.push_back({folds.id(character), w});
            }
    std::vector<int> s;
    for (const QString& character : saidCharacters)
        if (comparable(character)) {
            if (qsizetype(s.size()) == maxComparable) return {};
            s.push_back(folds.id(character));
        }
    // An empty side gives no marks, not every word marked.
    if (s.empty() || b.empty()) return {};

    // Longest common subsequence, from the ends.
    const size_t rows = s.size() + 1, columns = b.size() + 1;
    std::vector<int> table(rows * columns, 0);
    const auto at = [&](size_t i, size_t j) -> int& { return table[i * columns + j]; };
    // at(i, j) is the common subsequence length of s from i and b from j; the last row and column
    // stay 0.
    for (size_t i = s.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            at(i, j) = s[i] == b[j].folded ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));

    std::vector<bool> matched(b.size(), false);
    // Walks the table forward. On a tie a said character is dropped, keeping the better character
    // in play: said "ab", better "ba" tie at the start, so 'a' is dropped, 'b' matches better[0],
    // and the word holding better's 'a' is marked.
    for (size_t i = 0, j = 0; i < s.size() && j < b.size();) {
        if (s[i] == b[j].folded) {
            matched[j] = true;
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;  // ties drop a said character
        } else {
            ++j;
        }
    }
    QSet<qint64> marks;
    // A word is marked when any of its comparable characters is unmatched; words with none are
    // never marked.
    for (size_t j = 0; j < b.size(); ++j)
        if (!matched[j]) marks.insert(b[j].word);
    return marks;
}

std::optional<QList<MarkupWord>> saidWords(const TalkCorrection& correction, const QList<TalkSession::Entry>& entries)
{
    // Only the first entry holding the correction is searched.
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const TalkSession::Entry& e) { return e.corrections.contains(correction); });
    if (entry == entries.end() || entry->heard.isEmpty()) return std::nullopt;
    const QString target = comparableText(writtenForm(correction.said));
    if (target.isEmpty()) return std::nullopt;
    const QList<MarkupWord>& heard = entry->heard;
    QStringList comparableWords;
    for (const MarkupWord& word : heard)
        comparableWords.append(comparableText(word.text()));
    // From each start word, words are appended while the run stays a prefix of the target; the
    // first exact match wins. Heard "あり", "がとう" spell "ありがとう" from word 0 to word 1.
    for (qsizetype t = 0; t < heard.size(); ++t) {
        QString run;
        for (qsizetype k = t; k < heard.size(); ++k) {
            run += comparableWords[k];
            if (!target.startsWith(run)) break;
            if (run == target) {
                QList<MarkupWord> found = heard.mid(t, k - t + 1);
                // A next word with no comparable characters, such as punctuation, goes with the
                // match.
                if (k + 1 < heard.size() && comparableWords[k + 1].isEmpty()) found.append(heard[k + 1]);
                return found;
            }
        }
    }
    return std::nullopt;
}

QSet<qint64> MarksCache::marks(const QString& said, const QString& better)
{
    const std::pair key{said, better};
    const auto found = m_marks.constFind(key);
    if (found != m_marks.constEnd()) return *found;
    // Empty results are kept too, so every pair is worked out once.
    return *m_marks.insert(key, correctionMarks(said, better));
}

}
