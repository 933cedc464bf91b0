/*
 * Builds the one-line hint shown under a close result and turns it into styled runs. wordTip needs
 * exactly one mismatched word and extraTip needs none, so for a given result at most one of them
 * gives a tip. Both tips mark words with curly double quotes. attributed splits a finished tip at
 * those quotes into plain runs, bracketed word runs and romaji runs, and richText renders those
 * runs with the quiet colour.
 */
#include "FeedbackHint.h"

#include "DeviceReader.h"
#include "HeardRomaji.h"
#include "Kana.h"
#include "MixedText.h"
#include "TextStyles.h"
#include "Unicode.h"

namespace FeedbackHint {

bool hasDigit(const QString& text)
{
    for (const char32_t scalar : Unicode::scalars(text))
        if (Unicode::isDecimalDigit(scalar)) return true;
    return false;
}

// Every token must carry a reading: one unread token drops the whole word, and a word that yields
// no tokens or only empty readings also gives none.
std::optional<QStringList> heardKeys(const QString& word)
{
    QString reading;
    for (const HeardToken& token : DeviceReader::read(word)) {
        if (!token.reading) return std::nullopt;
        reading += *token.reading;
    }
    if (reading.isEmpty()) return std::nullopt;
    return Kana::keys(QStringView(reading));
}

std::optional<QString> wordTip(const QList<MarkupWord>& answer, const HeardResult& result,
                               const QMap<qint64, QString>& heardWords)
{
    // A result that is not close, or has zero or several mismatches, gives no word tip.
    if (!result.isClose() || result.mismatches.size() != 1) return std::nullopt;
    const qint64 i = result.mismatches.front();
    if (i < 0 || i >= answer.size() || !heardWords.contains(i)) return std::nullopt;
    const QString expected = HeardRomaji::strippedText(answer[i].text());
    const QString heard = HeardRomaji::strippedText(heardWords.value(i));
    // No tip when the heard word strips to nothing, to the expected text itself, or contains a
    // decimal digit.
    if (heard.isEmpty() || heard == expected || hasDigit(heard)) return std::nullopt;
    // Heard in other characters but sounding as expected (kana for kanji): no hint.
    const auto keys = heardKeys(heard);
    if (!keys || *keys == Kana::keys(QList<MarkupWord>{answer[i]})) return std::nullopt;
    // The last word of an answer of two or more words gets the "Finish on" wording; for example,
    // with three words and the mismatch at index 2. A one-word answer takes the general wording.
    if (answer.size() >= 2 && i == answer.size() - 1)
        return QStringLiteral("The last word came out as \u201C%1\u201D. Finish on \u201C%2\u201D.")
            .arg(heard, expected);
    return QStringLiteral("\u201C%1\u201D came out as \u201C%2\u201D. Say \u201C%1\u201D.").arg(expected, heard);
}

std::optional<QString> extraTip(const HeardResult& result, const QStringList& extraWords)
{
    if (!result.isClose() || !result.mismatches.isEmpty()) return std::nullopt;
    QString said;
    // Words that strip to nothing are skipped, and the rest are joined without spaces; for
    // example, a word and a lone punctuation mark give just the word. A digit in any non-empty
    // stripped word cancels the tip.
    for (const QString& word : extraWords) {
        const QString stripped = HeardRomaji::strippedText(word);
        if (stripped.isEmpty()) continue;
        if (hasDigit(stripped)) return std::nullopt;
        said += stripped;
    }
    if (said.isEmpty()) return std::nullopt;
    return QStringLiteral("You also said \u201C%1\u201D.").arg(said);
}

MixedText::Attributed attributed(const QString& tip, const QMap<QString, QString>& romaji)
{
    MixedText::Attributed text;
    qsizetype at = 0;
    // Walks the tip from `at`, one curly-quoted pair at a time. Text before each pair stays plain.
    // An opening quote without a closing one ends the walk, and the rest, quote included, becomes
    // one plain run. An empty tip gives no runs. A tip ending on a closing quote leaves no
    // trailing plain run. For example, “a” came out as “b”. gives the runs 「a」, " came out as ",
    // 「b」 and ".".
    while (at < tip.size()) {
        const qsizetype open = tip.indexOf(u'\u201C', at);
        const qsizetype close = open < 0 ? -1 : tip.indexOf(u'\u201D', open + 1);
        if (open < 0 || close < 0) {
            text.append({tip.mid(at), false, false});
            break;
        }
        if (open > at) text.append({tip.mid(at, open - at), false, false});
        const QString word = tip.mid(open + 1, close - open - 1);
        text.append({u'\u300C' + MixedText::joinedUnbroken({word}) + u'\u300D', true, false});
        const QString spelled = romaji.value(word);
        // The lookup uses the word exactly as quoted; a missing or empty entry adds no romaji run.
        if (!spelled.isEmpty()) text.append({QStringLiteral(" (") + spelled + u')', false, true});
        at = close + 1;
    }
    // The brackets carry their own blank: the spaces beside them shrink to hair spaces
    // where the ink stands back far enough, measured at the hint's text size.
    MixedText::spaceJapaneseRuns(text, TextStyles::baseSize(TextStyles::Subheadline));
    return text;
}

QString richText(const QString& tip, const QMap<QString, QString>& romaji, const QColor& quiet)
{
    return MixedText::richText(attributed(tip, romaji), quiet);
}

}
