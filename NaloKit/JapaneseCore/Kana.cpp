/*
 * Turns Japanese text into morae, each with a romanised key. For each word, moraSource picks the
 * scalars to read: the ruby reading or the text, folded to hiragana, with particle and greeting
 * substitutions applied. Morae::units groups those scalars into units, and key maps each unit
 * through romajiTable, using contracted when a small joining kana follows. morae then handles ー
 * and the おう/えい long-vowel folds, carrying the previous key from one word into the next. The
 * tables are function-local statics built on first use, and keys and syllables are thin wrappers
 * over the same steps.
 */
#include "Kana.h"

#include "Markup.h"

#include <QChar>

#include <algorithm>
#include <optional>

namespace Kana {

namespace {

constexpr char32_t prolongedSoundMark = 0x30FC;  // ー
constexpr char32_t hiraganaU = 0x3046;           // う
constexpr char32_t hiraganaI = 0x3044;           // い

QString scalarString(char32_t scalar)
{
    return Unicode::fromScalar(scalar);
}

// The "#" prefix is what soundEndsIn and morae test to tell a soundless key from one that carries
// a sound.
QString unmatched(char32_t scalar)
{
    return u'#' + scalarString(scalar);
}

// True for "ka", false for "N", "Q" and empty keys; it does not reject "#" keys by itself.
bool endsInVowel(QStringView key)
{
    return !key.isEmpty() && QStringView(u"aiueo").contains(key.back());
}

// A key that carries a sound (not "#…", not empty) and ends in the given vowel.
bool soundEndsIn(QStringView key, char16_t vowel)
{
    // The "#" check matters because a bare letter a gives the key "#a", which also ends in a.
    return !key.isEmpty() && !key.startsWith(u'#') && key.back() == QChar(vowel);
}

QHash<char32_t, QString> scalarTable(std::initializer_list<std::pair<char32_t, const char*>> entries)
{
    QHash<char32_t, QString> table;
    table.reserve(qsizetype(entries.size()));
    for (const auto& [scalar, key] : entries)
        table.insert(scalar, QString::fromLatin1(key));
    return table;
}

}  // namespace

QString hiragana(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t s : Unicode::scalars(text)) {
        // Subtracting 0x60 moves each katakana to the hiragana at the same place, e.g. カ U+30AB
        // becomes か U+304B; ヷ to ヺ, ・ and ー lie outside both ranges and pass through.
        if ((s >= 0x30A1 && s <= 0x30F6) || (s >= 0x30FD && s <= 0x30FE)) s -= 0x60;
        out += QChar::fromUcs4(s);
    }
    return out;
}

const QHash<char32_t, QString>& romajiTable()
{
    static const QHash<char32_t, QString> table = scalarTable({
        {U'あ', "a"},  {U'い', "i"},  {U'う', "u"},   {U'え', "e"},  {U'お', "o"},  {U'か', "ka"},  {U'き', "ki"},
        {U'く', "ku"}, {U'け', "ke"}, {U'こ', "ko"},  {U'が', "ga"}, {U'ぎ', "gi"}, {U'ぐ', "gu"},  {U'げ', "ge"},
        {U'ご', "go"}, {U'さ', "sa"}, {U'し', "shi"}, {U'す', "su"}, {U'せ', "se"}, {U'そ', "so"},  {U'ざ', "za"},
        {U'じ', "ji"}, {U'ず', "zu"}, {U'ぜ', "ze"},  {U'ぞ', "zo"}, {U'た', "ta"}, {U'ち', "chi"}, {U'つ', "tsu"},
        {U'て', "te"}, {U'と', "to"}, {U'だ', "da"},  {U'ぢ', "ji"}, {U'づ', "zu"}, {U'で', "de"},  {U'ど', "do"},
        {U'な', "na"}, {U'に', "ni"}, {U'ぬ', "nu"},  {U'ね', "ne"}, {U'の', "no"}, {U'は', "ha"},  {U'ひ', "hi"},
        {U'ふ', "fu"}, {U'へ', "he"}, {U'ほ', "ho"},  {U'ば', "ba"}, {U'び', "bi"}, {U'ぶ', "bu"},  {U'べ', "be"},
        {U'ぼ', "bo"}, {U'ぱ', "pa"}, {U'ぴ', "pi"},  {U'ぷ', "pu"}, {U'ぺ', "pe"}, {U'ぽ', "po"},  {U'ま', "ma"},
        {U'み', "mi"}, {U'む', "mu"}, {U'め', "me"},  {U'も', "mo"}, {U'や', "ya"}, {U'ゆ', "yu"},  {U'よ', "yo"},
        {U'ら', "ra"}, {U'り', "ri"}, {U'る', "ru"},  {U'れ', "re"}, {U'ろ', "ro"}, {U'わ', "wa"},  {U'ゐ', "i"},
        {U'ゑ', "e"},  {U'を', "o"},  {U'ゔ', "vu"},  {U'っ', "Q"},  {U'ん', "N"},
    });
    return table;
}

const QHash<char32_t, QString>& smallTable()
{
    static const QHash<char32_t, QString> table = scalarTable({
        {U'ゃ', "ya"},
        {U'ゅ', "yu"},
        {U'ょ', "yo"},
        {U'ぁ', "a"},
        {U'ぃ', "i"},
        {U'ぅ', "u"},
        {U'ぇ', "e"},
        {U'ぉ', "o"},
        {U'ゎ', "wa"},
    });
    return table;
}

const QHash<char32_t, QString>& smallTableWide()
{
    static const QHash<char32_t, QString> table = [] {
        QHash<char32_t, QString> wide = smallTable();
        wide.insert(U'ゕ', QStringLiteral("ka"));
        wide.insert(U'ゖ', QStringLiteral("ke"));
        return wide;
    }();
    return table;
}

const QHash<QString, QString>& stemTable()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("shi"), QStringLiteral("sh")}, {QStringLiteral("chi"), QStringLiteral("ch")},
        {QStringLiteral("ji"), QStringLiteral("j")},   {QStringLiteral("tsu"), QStringLiteral("ts")},
        {QStringLiteral("fu"), QStringLiteral("f")},   {QStringLiteral("u"), QStringLiteral("w")},
        {QStringLiteral("i"), QStringLiteral("y")},    {QStringLiteral("ku"), QStringLiteral("kw")},
        {QStringLiteral("gu"), QStringLiteral("gw")},  {QStringLiteral("vu"), QStringLiteral("v")},
    };
    return table;
}

const QHash<char32_t, char32_t>& smallVowels()
{
    static const QHash<char32_t, char32_t> table{
        {U'ぁ', U'a'}, {U'ぃ', U'i'}, {U'ぅ', U'u'}, {U'ぇ', U'e'}, {U'ぉ', U'o'},
    };
    return table;
}

const QHash<QString, QString>& particleReadings()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("は"), QStringLiteral("わ")},
        {QStringLiteral("へ"), QStringLiteral("え")},
        {QStringLiteral("を"), QStringLiteral("お")},
    };
    return table;
}

const QHash<QString, QString>& greetingReadings()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("こんにちは"), QStringLiteral("こんにちわ")},
        {QStringLiteral("こんばんは"), QStringLiteral("こんばんわ")},
    };
    return table;
}

std::vector<Morae::TaggedScalar> taggedScalars(QStringView text, bool bare)
{
    std::vector<Morae::TaggedScalar> out;
    for (char32_t s : Unicode::scalars(text))
        out.push_back({s, bare});
    return out;
}

std::vector<Morae::TaggedScalar> moraSource(const QList<MarkupSegment>& segments, bool isParticle)
{
    const bool hasBare =
        std::any_of(segments.cbegin(), segments.cend(), [](const MarkupSegment& s) { return s.isBare(); });
    if (hasBare) {
        // Text without reading keeps its own scalars; no particle or greeting reading
        // is given to such a word.
        std::vector<Morae::TaggedScalar> out;
        for (const MarkupSegment& segment : segments) {
            // Ruby segments give their reading and other unbare segments their text, both folded
            // to hiragana. Bare segments keep their own scalars, tagged bare, so key() gives each
            // of them a "#" key.
            const auto part = segment.isBare()
                                  ? taggedScalars(segment.text, true)
                                  : taggedScalars(hiragana(segment.isRuby() ? segment.reading : segment.text), false);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    QString reading = MarkupWord{segments, isParticle}.reading();
    // The particle table only matches a whole reading of は, へ or を, while greeting substitution
    // applies to any word, e.g. こんにちは becomes こんにちわ.
    if (isParticle) {
        if (const auto it = particleReadings().constFind(reading); it != particleReadings().cend()) reading = *it;
    }
    if (const auto it = greetingReadings().constFind(reading); it != greetingReadings().cend()) reading = *it;
    return taggedScalars(reading, false);
}

bool repeatsVowel(char32_t small, const Morae::Unit& after)
{
    const auto vowel = smallVowels().constFind(small);
    if (vowel == smallVowels().cend()) return false;
    const QString k = key(after);
    // For か followed by ぁ, ぁ maps to a and "ka" ends in a, so the result is true; for き followed
    // by ぁ it is false.
    return soundEndsIn(k, char16_t(*vowel)) && endsInVowel(k);
}

QString contracted(const QString& k, char32_t small)
{
    const auto found = smallTable().constFind(small);
    if (found == smallTable().cend()) return k;  // only the joining small kana have a contracted sound
    const QString& t = *found;
    const auto stem = stemTable().constFind(k);
    const bool hasStem = stem != stemTable().cend();
    const bool endsInI = k.endsWith(u'i');

    // For き "ki" + ょ this rule gives "k" + "yo" = "kyo". For し "shi" + ゃ the next rule uses stem
    // "sh" to give "sh" + "a" = "sha". い "i" + ゃ is too short for this rule, so it takes stem "y"
    // and gives "ya".
    if (t.startsWith(u'y') && k.size() > 1 && endsInI && !hasStem) return k.chopped(1) + t;
    if (t.startsWith(u'y') && hasStem && endsInI) return *stem + t.mid(1);
    // ふ "fu" + ぁ gives "fa" and う "u" + ぃ gives "wi". ゎ is kept out of this rule, so く + ゎ falls
    // through to the last rule: "k" + "wa" = "kwa".
    if (small != U'ゎ' && hasStem) return *stem + t;
    // Drops the last letter, so て "te" + ぃ gives "ti". A one-letter key such as っ "Q" loses
    // everything and leaves only the small kana's key.
    return k.left(std::max<qsizetype>(k.size() - 1, 0)) + t;
}

QString key(const Morae::Unit& unit)
{
    if (unit.text.empty()) return {};
    const char32_t first = unit.text.front();
    if (unit.bare) return unmatched(first);
    const auto& romaji = romajiTable();
    const auto main = romaji.constFind(first);
    // Only the second scalar reaches contracted. A main kana followed by anything outside
    // smallTable keeps its own key.
    if (unit.text.size() >= 2 && main != romaji.cend()) return contracted(*main, unit.text[1]);
    if (main != romaji.cend()) return *main;
    // A small kana standing alone, e.g. ゃ gives "ya" and ゖ gives "ke".
    if (const auto small = smallTableWide().constFind(first); small != smallTableWide().cend()) return *small;
    return unmatched(first);
}

QList<MoraItem> morae(const QList<MarkupWord>& words)
{
    QList<MoraItem> items;
    // Lives outside the word loop so a fold can span a word boundary. It holds the unfolded key,
    // so in とうう only the first う folds: the keys come out as to, o, u.
    std::optional<QString> previousPlain;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const MarkupWord& word = words[w];
        for (const Morae::Unit& u : Morae::units(moraSource(word.segments, word.isParticle))) {
            if (!u.bare && u.text.size() == 1 && u.text.front() == prolongedSoundMark) {
                // A ー before any mora of the whole input has nothing to extend and is dropped.
                if (items.isEmpty()) continue;
                const QString& p = items.back().key;
                // After "ka", ー gives "a". After "N", "Q" or a "#" key, the previous key is
                // repeated whole.
                const QString k = (!p.startsWith(u'#') && endsInVowel(p)) ? QString(p.back()) : p;
                items.append(MoraItem{k, k, w});
                previousPlain = k;
                continue;
            }
            const QString k = key(u);
            QString folded = k;
            // Only single-scalar unbare units fold, so contracted units and bare text never become
            // a long vowel. For とう, the う is folded to "o" while its plain key "u" is kept as
            // well.
            if (!u.bare && u.text.size() == 1 && previousPlain) {
                if (u.text.front() == hiraganaU && soundEndsIn(*previousPlain, u'o'))
                    folded = QStringLiteral("o");
                else if (u.text.front() == hiraganaI && soundEndsIn(*previousPlain, u'e'))
                    folded = QStringLiteral("e");
            }
            // The item stores the folded key, the plain key and the index of the word the mora
            // came from.
            items.append(MoraItem{folded, k, w});
            previousPlain = k;
        }
    }
    return items;
}

QStringList keys(const QList<MarkupWord>& words)
{
    QStringList out;
    const QList<MoraItem> items = morae(words);
    out.reserve(items.size());
    for (const MoraItem& item : items)
        out.append(item.key);
    return out;
}

QStringList keys(QStringView kana)
{
    // Empty input returns at once, without building a word.
    if (kana.isEmpty()) return {};
    return keys(QList<MarkupWord>{MarkupWord{{MarkupSegment::kana(kana.toString())}, false}});
}

QList<Syllable> syllables(QStringView kana)
{
    QList<Syllable> out;
    // Every unit is tagged unbare, so even a non-kana scalar gets a "#" key through key()'s last
    // fallback rather than through the bare branch.
    for (const Morae::Unit& u : Morae::units(taggedScalars(hiragana(kana), false)))
        out.append(Syllable{Unicode::fromScalars(u.text), key(u)});
    return out;
}

}
