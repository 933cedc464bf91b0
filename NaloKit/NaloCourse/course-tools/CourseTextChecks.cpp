// The validator's checks of single texts: Japanese markup, plain forms, English copy.
#include "CourseValidator.h"

#include "JapaneseNumbers.h"
#include "Kana.h"
#include "Markup.h"
#include "ToolText.h"
#include "Unicode.h"

#include <algorithm>

using Kind = CourseIssue::Kind;

namespace CourseValidator {

namespace {

// An inclusive range of Unicode scalars.
struct Range {
    char32_t first;
    char32_t last;
};

template <size_t N>
bool inRanges(char32_t s, const Range (&ranges)[N])
{
    // A scalar matches when it lies within any range, both ends included.
    return std::any_of(std::begin(ranges), std::end(ranges), [s](Range r) { return s >= r.first && s <= r.last; });
}

bool isMark(char32_t s)
{
    return Unicode::isPunctuation(s) || Unicode::isSymbol(s);
}

// An empty text counts as all marks, since all_of holds over no scalars.
bool allMarks(QStringView text)
{
    const auto scalars = Unicode::scalars(text);
    return std::all_of(scalars.begin(), scalars.end(), isMark);
}

bool isWhiteSpaceOrMarks(QStringView character)
{
    const auto scalars = Unicode::scalars(character);
    // A lone white-space scalar counts, as does a grapheme made only of marks; a grapheme of
    // several scalars counts only if every one is a mark.
    if (scalars.size() == 1 && Unicode::isWhiteSpace(scalars.front())) return true;
    return std::all_of(scalars.begin(), scalars.end(), isMark);
}

const QStringList& copulaEndings()
{
    // Words that make a sentence plain when its last word equals one of them, or ends in one after
    // at least one more character.
    static const QStringList list{QStringLiteral("だ"), QStringLiteral("だよ"), QStringLiteral("だね")};
    return list;
}

const QStringList& plainEndings()
{
    // Endings matched against the whole sentence joined together, not against single words.
    static const QStringList list{QStringLiteral("ない"),   QStringLiteral("ないよ"), QStringLiteral("かな"),
                                  QStringLiteral("じゃん"), QStringLiteral("くれ"),   QStringLiteral("ってば")};
    return list;
}

bool isSentenceFinal(QStringView character)
{
    static const QStringList marks{QStringLiteral("。"), QStringLiteral("！"), QStringLiteral("？"),
                                   QStringLiteral("…")};
    // Only these four marks close a sentence for isPlainForm.
    return marks.contains(character);
}

qsizetype characterCount(QStringView text)
{
    // Counts graphemes, so a base character with a combining mark counts as one.
    return Unicode::graphemes(text).size();
}

}

// True when any scalar of the text lies in one of the listed ranges; it is used both on whole ruby
// bases and on single graphemes.
bool hasKanji(QStringView character)
{
    static constexpr Range ranges[] = {
        {0x2E80, 0x2E99}, {0x2E9B, 0x2EF3}, {0x2F00, 0x2FD5}, {0x3021, 0x3029}, {0x3038, 0x303B},
        {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFA6D}, {0xFA70, 0xFAD9}, {0x20000, 0x323AF},
    };
    const auto scalars = Unicode::scalars(character);
    return std::any_of(scalars.begin(), scalars.end(), [](char32_t s) { return inRanges(s, ranges); });
}

bool isLatinLetter(char32_t s)
{
    static constexpr Range ranges[] = {
        {0x41, 0x5A},  {0x61, 0x7A},     {0xAA, 0xAA},     {0xBA, 0xBA},     {0xC0, 0xD6},     {0xD8, 0xF6},
        {0xF8, 0x24F}, {0x1E00, 0x1EFF}, {0x2C60, 0x2C7F}, {0xA720, 0xA7FF}, {0xAB30, 0xAB6F},
    };
    return inRanges(s, ranges);
}

bool hasDashOrEmoji(QStringView text)
{
    for (char32_t s : Unicode::scalars(text)) {
        // Three scalars count outright.
        if (s == 0x2013 || s == 0x2014 || s == 0xFE0F) return true;
        if (Unicode::isEmojiPresentation(s)) return true;
        // ASCII scalars never count here even where isEmoji holds for them, and three further
        // scalars are excluded by name.
        if (s > 0x7F && Unicode::isEmoji(s) && s != 0xA9 && s != 0xAE && s != 0x2122) return true;
    }
    return false;
}

QString trimmedOfMarks(const QString& word)
{
    // Splitting into characters is dear; most words have nothing to trim.
    const auto scalars = Unicode::scalars(word);
    const auto trimmable = [](char32_t s) { return Unicode::isWhiteSpace(s) || isMark(s); };
    // Fast path: when neither end can be trimmed, or the word is empty, the word comes back
    // unchanged without grapheme splitting.
    if (scalars.empty() || (!trimmable(scalars.front()) && !trimmable(scalars.back()))) return word;
    QStringList characters = Unicode::graphemes(word);
    // Trimming removes whole graphemes so a base keeps its combining marks; trailing ones go
    // first, then leading ones.
    while (!characters.isEmpty() && isWhiteSpaceOrMarks(characters.last()))
        characters.removeLast();
    while (!characters.isEmpty() && isWhiteSpaceOrMarks(characters.first()))
        characters.removeFirst();
    return characters.join(QString());
}

bool isPlainSentence(const QStringList& words)
{
    // An empty sentence is never plain.
    if (words.isEmpty()) return false;
    const QString& last = words.last();
    if (copulaEndings().contains(last)) return true;
    // Catches a copula written as its own word before よ or ね, e.g. ["元気", "だ", "よ"].
    if (words.size() >= 2 && (last == u"よ" || last == u"ね") && words[words.size() - 2] == u"だ") return true;
    // まだ and ただ end in だ without being a copula, so they skip the suffix test. Other words need a
    // character before the ending: 元気だ has 3 characters against 1 and is plain, while a bare だ is
    // caught only by the exact match above.
    if (last != u"まだ" && last != u"ただ") {
        for (const QString& ending : copulaEndings())
            if (last.endsWith(ending) && characterCount(last) > characterCount(ending)) return true;
    }
    // The words are joined without spaces, so an ending split across words still matches: ["行か",
    // "ない"] joins to 行かない.
    const QString joined = words.join(QString());
    for (const QString& ending : plainEndings())
        if (joined.endsWith(ending)) return true;
    return false;
}

// Text that fails to parse as markup is never plain.
bool isPlainForm(const QString& text)
{
    const auto line = Markup::parse(text);
    return line && isPlainForm(*line);
}

bool isPlainForm(const MarkupLine& line)
{
    QStringList sentence;
    // Words gather into one sentence until a word ends in a final mark; the text is plain as soon
    // as any sentence is.
    for (const MarkupWord& word : line.words) {
        const QString written = word.text();
        const QString trimmed = trimmedOfMarks(written);
        // Words of only marks or spaces add nothing to the sentence but can still close it.
        if (!trimmed.isEmpty()) sentence.append(trimmed);
        // The final marks never join the character before them, so the last scalar decides.
        const auto scalars = Unicode::scalars(written);
        if (!scalars.empty() && isSentenceFinal(Unicode::fromScalar(scalars.back()))) {
            if (isPlainSentence(sentence)) return true;
            sentence.clear();
        }
    }
    // The last run of words is judged too, with or without a final mark.
    return isPlainSentence(sentence);
}

void Validation::checkNFC(const QString& text, const QString& id)
{
    // Compares scalar sequences, so any change NFC would make is a finding; each call adds at most
    // one notNFC.
    if (Unicode::scalars(text) != Unicode::scalars(Unicode::nfc(text))) issues.append(CourseIssue(Kind::notNFC, id));
}

// Every call records its findings again, even for a text seen before; only the parse is cached,
// through reading.
std::optional<MarkupLine> Validation::checkMarkup(const QString& text, const QString& id)
{
    checkNFC(text, id);
    const auto& line = reading(text).line;
    if (!line) {
        // Unparseable markup gets one badMarkup with the parser's reason and skips the word
        // checks; the NFC finding already added stays.
        issues.append(CourseIssue(Kind::badMarkup, line.error().reason, id));
        return std::nullopt;
    }
    // reported keeps each non-allowed kanji to one notJoyo per call, however often it appears in
    // the text.
    ToolText::TextSet reported;
    for (const MarkupWord& word : line->words) {
        const QString written = word.text();
        if (allMarks(written))
            issues.append(CourseIssue(Kind::badMarkup, QStringLiteral("punctuation-only word: ") + written, id));
        for (const MarkupSegment& segment : word.segments) {
            if (!segment.isRuby()) continue;
            const auto scalars = Unicode::scalars(segment.base());
            // Characters are looked at one by one only where there is a kanji at all.
            if (hasKanji(segment.base())) {
                for (const QString& character : Unicode::graphemes(segment.base())) {
                    if (!hasKanji(character)) continue;
                    const QString k = ToolText::key(character);
                    // Allowed kanji are matched by ToolText::key, against both the passed-in set
                    // and the course's own allow list.
                    if (m_allowed.contains(k) || m_extraKanji.contains(k)) continue;
                    if (reported.insert(character)) issues.append(CourseIssue(Kind::notJoyo, character, id));
                }
            }
            // Ruby over a base with a decimal digit must carry one of the readings JapaneseNumbers
            // gives for that base; any other reading adds numberReadingUnknown.
            if (std::any_of(scalars.begin(), scalars.end(), Unicode::isDecimalDigit)
                && !JapaneseNumbers::readings(segment.base()).contains(segment.reading))
                issues.append(CourseIssue::numberReadingUnknown(segment.base(), segment.reading, id));
        }
    }
    return *line;
}

void Validation::checkAccepted(const QStringList& answers, const QString& id)
{
    // An empty list is flagged and still runs through the repeat check, which then finds nothing.
    if (answers.isEmpty()) issues.append(CourseIssue(Kind::noAcceptedAnswer, id));
    for (const QString& answer : answers)
        checkMarkup(answer, id);
    QSet<QStringList> seen;
    bool repeated = false;
    // Answers repeat when their kana key lists are equal, even if their text differs; unparseable
    // answers drop out of keyLists.
    for (const QStringList& keys : keyLists(answers)) {
        if (seen.contains(keys)) repeated = true;
        seen.insert(keys);
    }
    // At most one duplicateAnswer per list, however many repeats there are.
    if (repeated) issues.append(CourseIssue(Kind::duplicateAnswer, id));
}

void Validation::checkPlainForms(const QStringList& texts, const QString& id)
{
    // Each plain text yields its own issue carrying that text.
    for (const QString& text : texts)
        if (plain(text)) issues.append(CourseIssue(Kind::plainFormInPoliteLesson, text, id));
}

void Validation::checkEnglish(const QString& text, const QString& id)
{
    // Blank copy gets only emptyCopy; no other check runs on it.
    if (ToolText::isBlank(text)) {
        issues.append(CourseIssue(Kind::emptyCopy, id));
        return;
    }
    checkNFC(text, id);
    if (hasDashOrEmoji(text)) issues.append(CourseIssue(Kind::dashOrEmojiInCopy, id));
    // An odd number of asterisks cannot pair up, so the text is not split and the emphasised
    // pieces go unchecked.
    if (text.count(u'*') % 2 != 0) {
        issues.append(CourseIssue(Kind::unbalancedEmphasis, id));
        return;
    }
    // Even pieces lie outside the asterisks and odd ones inside: "Say *こんにちは* now" gives plain
    // ["Say ", " now"] and emphasised ["こんにちは"].
    const QStringList pieces = text.split(u'*', Qt::KeepEmptyParts);
    QStringList plain;
    QStringList emphasised;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        (i % 2 == 0 ? plain : emphasised).append(pieces[i]);
    // Only the plain pieces are scanned for non-Latin letters; emphasised pieces are checked as
    // Japanese markup instead.
    const QString plainText = plain.join(u' ');
    const auto plainScalars = Unicode::scalars(plainText);
    // ASCII holds no letter outside Latin: only other text needs splitting into characters.
    const bool ascii = std::all_of(plainScalars.begin(), plainScalars.end(), [](char32_t s) { return s < 0x80; });
    for (const QString& character : ascii ? QStringList() : Unicode::graphemes(plainText)) {
        // Only the first scalar of each grapheme is tested, so combining marks after a Latin base
        // pass.
        const char32_t first = Unicode::scalars(character).front();
        if (Unicode::isAlphabetic(first) && !isLatinLetter(first)) {
            issues.append(CourseIssue(Kind::nonLatinInEnglish, id));
            // One nonLatinInEnglish per text is enough, so the scan stops at the first hit.
            break;
        }
    }
    for (const QString& piece : emphasised)
        checkMarkup(piece, id);
}

}
