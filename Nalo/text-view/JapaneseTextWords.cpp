/*
 * Text helpers for JapaneseText. They split plain text into words and strip punctuation from word
 * texts. Romaji text is turned into runs of characters that share an ink and underline, then into
 * HTML. Labels and accessibility text are built for marked words. Mark indices are mapped to
 * romaji word positions, and point sizes are derived from a size and scale.
 */
#include "JapaneseText.h"

#include "Markup.h"
#include "Romaji.h"
#include "Theme.h"
#include "Unicode.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<char32_t> firstScalar(const QString& character)
{
    const Unicode::Scalars scalars = Unicode::scalars(character);
    if (scalars.empty()) return std::nullopt;
    return scalars.front();
}

bool isAsciiScalar(const QString& character)
{
    // True only for a single UTF-16 unit below 0x80.
    return character.size() == 1 && character.at(0).unicode() < 0x80;
}

bool isWhitespaceCharacter(const QString& character)
{
    const auto scalar = firstScalar(character);
    return scalar && Unicode::isWhiteSpace(*scalar);
}

// A punctuation Character, or a symbol Character other than the long-vowel mark.
bool isPunctuationOrSymbol(const QString& character)
{
    const auto scalar = firstScalar(character);
    if (!scalar) return false;
    return Unicode::isPunctuation(*scalar) || (Unicode::isSymbol(*scalar) && *scalar != U'ー');
}

QString withoutPunctuation(const QString& text)
{
    QString out;
    for (const QString& character : JapaneseTextLayout::characters(text))
        if (!isPunctuationOrSymbol(character)) out += character;
    return out;
}

// Drops marks outside [0, count) and returns the rest in ascending order.
QList<qint64> sortedValid(const QSet<qint64>& marks, qsizetype count)
{
    QList<qint64> out;
    for (qint64 mark : marks)
        if (mark >= 0 && mark < count) out.append(mark);
    std::sort(out.begin(), out.end());
    return out;
}

}

// ASCII letters and digits build continuable words. After a word, whitespace and joiner characters
// stick to it; a letter after a joiner continues the word, but one after whitespace starts a new
// one. Example: "ab-c d" gives "ab-c " and "d". Other characters become single-character words,
// and whitespace outside a word is dropped.
QList<MarkupWord> JapaneseText::plainWords(const QString& text)
{
    static const QStringList joiners{QStringLiteral("-"), QStringLiteral("'"), QStringLiteral("’"),
                                     QStringLiteral("."), QStringLiteral(","), QStringLiteral(":")};
    QStringList words;
    bool continuable = false;
    bool endsInWhitespace = false;
    for (const QString& character : JapaneseTextLayout::characters(text)) {
        const bool ascii = isAsciiScalar(character);
        const QChar c = ascii ? character.at(0) : QChar();
        const bool letterOrNumber = ascii && (c.isLetter() || c.isDigit());
        const bool whitespace = isWhitespaceCharacter(character);
        if (letterOrNumber) {
            if (continuable && !endsInWhitespace) {
                words.last() += character;
            } else {
                words.append(character);
                continuable = true;
            }
        } else if (continuable) {
            if (whitespace || joiners.contains(character)) {
                words.last() += character;
            } else {
                words.append(character);
                continuable = false;
            }
        } else if (!whitespace) {
            words.append(character);
        }
        endsInWhitespace = whitespace;
    }
    QList<MarkupWord> out;
    out.reserve(words.size());
    for (const QString& word : std::as_const(words))
        out.append(MarkupWord{{MarkupSegment::kana(word)}, false});
    return out;
}

QStringList JapaneseText::wordTexts(const QString& text)
{
    const auto line = Markup::parse(text);
    // Text that does not parse as markup is split as plain text.
    const QList<MarkupWord> words = line ? line->words : plainWords(text);
    QStringList out;
    out.reserve(words.size());
    for (const MarkupWord& word : words)
        out.append(withoutPunctuation(word.text()));
    return out;
}

QList<JapaneseText::RomajiRun>
JapaneseText::romajiText(const QStringList& words, const QString& text, const QSet<qint64>& marks,
                         const std::optional<QList<JapaneseTextLayout::WordState>>& states)
{
    using WordState = JapaneseTextLayout::WordState;
    // Words are expected in order in text, each followed by one separator character, which is why
    // offset advances by n + 1.
    const QStringList characters = JapaneseTextLayout::characters(text);
    QList<RomajiRun::Ink> ink(characters.size(), RomajiRun::Ink::plain);
    QList<bool> underline(characters.size(), false);

    qsizetype offset = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QStringList wordCharacters = JapaneseTextLayout::characters(words[i]);
        const qsizetype n = wordCharacters.size();
        // Stops at the first word that would run past the text; later characters keep plain ink.
        if (offset + n > characters.size()) break;
        if (states && i < states->size()) {
            const WordState state = states->at(i);
            // A current word is drawn in the accent colour and a hidden one in clear ink; a said
            // word stays plain.
            if (state == WordState::current || state == WordState::hidden)
                for (qsizetype k = offset; k < offset + n; ++k)
                    ink[k] = state == WordState::current ? RomajiRun::Ink::accent : RomajiRun::Ink::clear;
        }
        // A mark overrides the state ink with accent and underline, trimmed of leading and
        // trailing punctuation and symbols.
        if (marks.contains(i)) {
            qsizetype from = 0;
            qsizetype to = n;
            while (from < to && isPunctuationOrSymbol(wordCharacters[from]))
                ++from;
            while (to > from && isPunctuationOrSymbol(wordCharacters[to - 1]))
                --to;
            for (qsizetype k = offset + from; k < offset + to; ++k) {
                ink[k] = RomajiRun::Ink::accent;
                underline[k] = true;
            }
        }
        offset += n + 1;
    }

    QList<RomajiRun> runs;
    // Neighbouring characters with equal ink and underline are merged into one run.
    for (qsizetype k = 0; k < characters.size(); ++k) {
        if (!runs.isEmpty() && runs.last().ink == ink[k] && runs.last().underline == underline[k])
            runs.last().text += characters[k];
        else
            runs.append(RomajiRun{characters[k], ink[k], underline[k]});
    }
    return runs;
}

QString JapaneseText::styledText(const QList<RomajiRun>& runs)
{
    QString out;
    for (const RomajiRun& run : runs) {
        // Text is escaped before tags are added, so the tags stay live markup.
        QString piece = run.text.toHtmlEscaped();
        if (run.underline) piece = QStringLiteral("<u>") + piece + QStringLiteral("</u>");
        if (run.ink == RomajiRun::Ink::accent)
            piece = QStringLiteral("<font color=\"") + Theme::accent().name() + QStringLiteral("\">") + piece
                    + QStringLiteral("</font>");
        else if (run.ink == RomajiRun::Ink::clear)
            piece = QStringLiteral("<font color=\"#00000000\">") + piece + QStringLiteral("</font>");
        out += piece;
    }
    return out;
}

QString JapaneseText::heardDifferentlyLabel(const QList<MarkupWord>& words, const QSet<qint64>& marks)
{
    QStringList texts;
    for (qint64 mark : sortedValid(marks, words.size()))
        texts.append(withoutPunctuation(words[mark].text()));
    return QStringLiteral("Heard differently: ") + texts.join(QStringLiteral(", ")) + u'.';
}

QString JapaneseText::accessibilityText(const QList<MarkupWord>& words, const QSet<qint64>& marks)
{
    QString text;
    for (const MarkupWord& word : words)
        text += word.text();
    // Marks outside the words do nothing: with none inside, the text is read alone.
    if (sortedValid(marks, words.size()).isEmpty()) return text;
    const QStringList characters = JapaneseTextLayout::characters(text);
    // A period closes the text unless it already ends in punctuation or a symbol.
    if (characters.isEmpty() || !isPunctuationOrSymbol(characters.last())) text += u'.';
    return text + u' ' + heardDifferentlyLabel(words, marks);
}

// Words with bare kanji have no romaji position, so marks are renumbered over the remaining words.
// Example: with word 1 skipped, mark 2 becomes position 1.
QSet<qint64> JapaneseText::romajiMarks(const QSet<qint64>& marks, const QList<MarkupWord>& words)
{
    QSet<qint64> out;
    qint64 position = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (Romaji::hasBareKanji(words[i].segments)) continue;
        if (marks.contains(i)) out.insert(position);
        ++position;
    }
    return out;
}

qreal JapaneseText::pointsFor(qreal size, qreal textScale)
{
    // The scale is capped at 1.6 before rounding.
    return std::round(size * std::min<qreal>(textScale, 1.6));
}

qreal JapaneseText::romajiSizeFor(qreal points)
{
    // Romaji is 60% of the points, rounded, and never below 12.
    return std::max<qreal>(std::round(points * 0.6), 12);
}
