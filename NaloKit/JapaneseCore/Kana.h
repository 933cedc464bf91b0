#pragma once
#include "MarkupSegment.h"
#include "MarkupWord.h"
#include "MoraItem.h"
#include "Morae.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Kana folding, and the morae of Japanese text with their romanised keys:
// "ka", "kyo", "Q" for っ, "N" for ん, "#" + the scalar for anything not kana.
namespace Kana {

// Katakana ァ…ヶ and ヽ ヾ become hiragana; everything else (ー included) is kept.
QString hiragana(QStringView text);

// The morae of the words, in order, with the long-vowel folds applied across words.
QList<MoraItem> morae(const QList<MarkupWord>& words);
// The `key` of every mora of the words.
QStringList keys(const QList<MarkupWord>& words);
// The keys of a plain kana string, read as one non-particle word of one kana segment.
QStringList keys(QStringView kana);
// The same, under a name that cannot be confused with the overload above.
inline QStringList keysOfKana(QStringView kana)
{
    return keys(kana);
}

// One kana unit with its own key, without the long-vowel rules.
struct Syllable {
    QString text;
    QString key;
    friend bool operator==(const Syllable&, const Syllable&) = default;
};
// The units of a plain kana string (ー gives #ー; う and い keep u and i).
QList<Syllable> syllables(QStringView kana);

// Fixed tables, built once on first use and read-only afterwards.
const QHash<char32_t, QString>& romajiTable();      // 75 kana -> key
const QHash<char32_t, QString>& smallTable();       // 9 small kana that can join
const QHash<char32_t, QString>& smallTableWide();   // the 9, plus ゕ ka and ゖ ke
const QHash<QString, QString>& stemTable();         // key -> stem for contracted sounds
const QHash<char32_t, char32_t>& smallVowels();     // ぁ a, ぃ i, ぅ u, ぇ e, ぉ o
const QHash<QString, QString>& particleReadings();  // は わ, へ え, を お
const QHash<QString, QString>& greetingReadings();  // こんにちは こんにちわ, こんばんは こんばんわ

// The steps behind `morae`, each pure.
// The source scalars of one word: the reading (with particle and greeting
// substitution), or for a word holding bare text, each segment's scalars.
std::vector<Morae::TaggedScalar> moraSource(const QList<MarkupSegment>& segments, bool isParticle);
std::vector<Morae::TaggedScalar> taggedScalars(QStringView text, bool bare);
QString key(const Morae::Unit& unit);
// The key of a kana with key `k` followed by the small kana `small`.
QString contracted(const QString& k, char32_t small);
// A small vowel that only draws out the vowel of the unit before it (かぁ).
bool repeatsVowel(char32_t small, const Morae::Unit& after);

}
