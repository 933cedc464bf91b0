/*
 * Converts course markup and recognised words into the maps QML's Japanese text view reads.
 * shown() parses markup into words with romaji when Markup recognises it, and otherwise splits the
 * raw text into plain words with no romaji; map() flattens that into the keys words, romaji,
 * joinsParticles and parsed. The rest are small text helpers.
 */
#include "TalkLines.h"

#include "Course.h"
#include "JapaneseText.h"
#include "Markup.h"

#include <algorithm>

namespace TalkLines {

Shown shown(const Course& course, const QString& markup)
{
    const auto line = Markup::displayLine(markup);
    // Unrecognised markup: plain words from the raw text, no romaji, and parsed false.
    if (!line) return {JapaneseText::plainWords(markup), std::nullopt, false};
    return {line->words, course.romajiText(line->words), true};
}

QList<MarkupWord> words(const QString& markup)
{
    const auto line = Markup::displayLine(markup);
    return line ? line->words : JapaneseText::plainWords(markup);
}

QVariantMap map(const Shown& shown)
{
    return {{QStringLiteral("words"), QVariant::fromValue(shown.words)},
            {QStringLiteral("romaji"), shown.romaji ? QVariant::fromValue(*shown.romaji) : QVariant()},
            {QStringLiteral("joinsParticles"), shown.parsed},
            {QStringLiteral("parsed"), shown.parsed}};
}

QVariantMap map(const Course& course, const QString& markup)
{
    return map(shown(course, markup));
}

QVariantMap heard(const Course& course, const QList<MarkupWord>& heard, const QString& text)
{
    // No recognised words: fall back to the text itself, unparsed and without romaji.
    if (heard.isEmpty()) return map(Shown{JapaneseText::plainWords(text), std::nullopt, false});
    return map(Shown{heard, course.romajiText(heard), true});
}

QString plainText(const QList<MarkupWord>& words)
{
    QString out;
    for (const MarkupWord& word : words)
        out += word.text();
    return out;
}

QString curly(QString english)
{
    // Turns each straight apostrophe into a right single quote, e.g. don't becomes don’t.
    return english.replace(u'\'', QChar(0x2019));
}

QVariantList marks(const QSet<qint64>& marks)
{
    // Sorted ascending so the list's order is steady, since a set's order is not.
    QList<qint64> sorted(marks.begin(), marks.end());
    std::sort(sorted.begin(), sorted.end());
    QVariantList out;
    for (qint64 mark : sorted)
        out.append(int(mark));
    return out;
}

}
