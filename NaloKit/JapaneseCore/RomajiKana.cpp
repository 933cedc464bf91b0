/*
 * Reads romaji back into hiragana. kanaTable builds, once, a map from letter groups to kana: basic
 * syllables with their alternative spellings, y-contractions made from stems and small ゃゅょ, and
 * jya/jyu/jyo. kana lowercases the text and spells macrons out, then walks it left to right. It
 * handles ん, apostrophes and っ itself and otherwise takes the longest table match of three, two or
 * one letters, failing whole when nothing matches.
 */
#include "RomajiKana.h"

#include "Unicode.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace Romaji {

const QHash<QString, QString>& kanaTable()
{
    // The lambda runs at first use, with the thread-safe initialisation of any function-local
    // static, and callers share the result by const reference.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        static constexpr QStringView base[][2] = {
            {u"a", u"あ"},    {u"i", u"い"},    {u"u", u"う"},     {u"e", u"え"},     {u"o", u"お"},
            {u"ka", u"か"},   {u"ki", u"き"},   {u"ku", u"く"},    {u"ke", u"け"},    {u"ko", u"こ"},
            {u"ga", u"が"},   {u"gi", u"ぎ"},   {u"gu", u"ぐ"},    {u"ge", u"げ"},    {u"go", u"ご"},
            {u"sa", u"さ"},   {u"shi", u"し"},  {u"si", u"し"},    {u"su", u"す"},    {u"se", u"せ"},
            {u"so", u"そ"},   {u"za", u"ざ"},   {u"ji", u"じ"},    {u"zi", u"じ"},    {u"zu", u"ず"},
            {u"ze", u"ぜ"},   {u"zo", u"ぞ"},   {u"ta", u"た"},    {u"chi", u"ち"},   {u"ti", u"ち"},
            {u"tsu", u"つ"},  {u"tu", u"つ"},   {u"te", u"て"},    {u"to", u"と"},    {u"da", u"だ"},
            {u"di", u"ぢ"},   {u"du", u"づ"},   {u"de", u"で"},    {u"do", u"ど"},    {u"na", u"な"},
            {u"ni", u"に"},   {u"nu", u"ぬ"},   {u"ne", u"ね"},    {u"no", u"の"},    {u"ha", u"は"},
            {u"hi", u"ひ"},   {u"fu", u"ふ"},   {u"hu", u"ふ"},    {u"he", u"へ"},    {u"ho", u"ほ"},
            {u"ba", u"ば"},   {u"bi", u"び"},   {u"bu", u"ぶ"},    {u"be", u"べ"},    {u"bo", u"ぼ"},
            {u"pa", u"ぱ"},   {u"pi", u"ぴ"},   {u"pu", u"ぷ"},    {u"pe", u"ぺ"},    {u"po", u"ぽ"},
            {u"ma", u"ま"},   {u"mi", u"み"},   {u"mu", u"む"},    {u"me", u"め"},    {u"mo", u"も"},
            {u"ya", u"や"},   {u"yu", u"ゆ"},   {u"yo", u"よ"},    {u"ra", u"ら"},    {u"ri", u"り"},
            {u"ru", u"る"},   {u"re", u"れ"},   {u"ro", u"ろ"},    {u"wa", u"わ"},    {u"wo", u"を"},
            {u"wi", u"うぃ"}, {u"we", u"うぇ"}, {u"she", u"しぇ"}, {u"che", u"ちぇ"}, {u"je", u"じぇ"},
            {u"ja", u"じゃ"}, {u"ju", u"じゅ"}, {u"jo", u"じょ"},  {u"fa", u"ふぁ"},  {u"fi", u"ふぃ"},
            {u"fe", u"ふぇ"}, {u"fo", u"ふぉ"}, {u"va", u"ゔぁ"},  {u"vi", u"ゔぃ"},  {u"vu", u"ゔ"},
            {u"ve", u"ゔぇ"}, {u"vo", u"ゔぉ"},
        };
        for (const auto& [key, value] : base)
            t.insert(key.toString(), value.toString());

        static constexpr QStringView stems[][2] = {
            {u"k", u"き"}, {u"g", u"ぎ"}, {u"sh", u"し"}, {u"ch", u"ち"}, {u"n", u"に"},
            {u"h", u"ひ"}, {u"b", u"び"}, {u"p", u"ぴ"},  {u"m", u"み"},  {u"r", u"り"},
        };
        static constexpr QStringView smalls[][2] = {{u"a", u"ゃ"}, {u"u", u"ゅ"}, {u"o", u"ょ"}};
        for (const auto& [stem, stemKana] : stems) {
            const QString s = stem.toString();
            // sh and ch already carry the glide: sha, not shya.
            const QString glide = (s == u"sh"_s || s == u"ch"_s) ? QString() : u"y"_s;
            for (const auto& [vowel, small] : smalls)
                t.insert(s + glide + vowel, stemKana + small);
        }

        t.insert(u"jya"_s, u"じゃ"_s);
        t.insert(u"jyu"_s, u"じゅ"_s);
        t.insert(u"jyo"_s, u"じょ"_s);
        return t;
    }();
    return table;
}

namespace {

bool isVowel(char32_t c)
{
    return c == U'a' || c == U'i' || c == U'u' || c == U'e' || c == U'o';
}

// The letters of the word, macron vowels spelled out as two vowels; nothing
// when a character has no place in a romaji word.
std::optional<std::vector<char32_t>> letters(QStringView latin)
{
    std::vector<char32_t> out;
    // Lowercasing first makes KA and ka read alike; ō becomes two o letters, which the table then
    // reads as two お.
    for (char32_t c : Unicode::scalars(latin.toString().toLower())) {
        switch (c) {
        case U'ā':
            out.insert(out.end(), {U'a', U'a'});
            continue;
        case U'ī':
            out.insert(out.end(), {U'i', U'i'});
            continue;
        case U'ū':
            out.insert(out.end(), {U'u', U'u'});
            continue;
        case U'ē':
            out.insert(out.end(), {U'e', U'e'});
            continue;
        case U'ō':
            out.insert(out.end(), {U'o', U'o'});
            continue;
        default:
            break;
        }
        // Only a–z and the apostrophe pass; a space, digit or hyphen makes the whole word
        // unreadable.
        if ((c >= U'a' && c <= U'z') || c == U'\'')
            out.push_back(c);
        else
            return std::nullopt;
    }
    return out;
}

}

std::optional<QString> kana(QStringView latin)
{
    const auto list = letters(latin);
    // Empty text gives no reading rather than an empty string.
    if (!list || list->empty()) return std::nullopt;
    const std::vector<char32_t>& l = *list;
    const size_t count = l.size();
    const QHash<QString, QString>& table = kanaTable();

    QString out;
    // An apostrophe only separates ん from what follows (kin'en).
    bool apostropheAllowed = false;
    size_t p = 0;
    while (p < count) {
        const char32_t c = l[p];
        // 0 marks the end of the word.
        const char32_t next = p + 1 < count ? l[p + 1] : 0;
        if (c == U'\'') {
            // An apostrophe anywhere but straight after ん fails the word, and so does a second
            // apostrophe in a row.
            if (!apostropheAllowed) return std::nullopt;
            apostropheAllowed = false;
            ++p;
            continue;
        }
        if (c == U'n') {
            // n at the end or before an apostrophe is ん: kin'en reads き, ん, え, ん.
            if (next == 0 || next == U'\'') {
                out += u'ん';
                apostropheAllowed = true;
                ++p;
                continue;
            }
            // n before a vowel or y falls through to the table (na, nya). Before any other letter
            // it is ん: konnichiwa gives こ, ん, に, ち, わ.
            if (!isVowel(next) && next != U'y') {
                // Before another n this reads the first one only, so that
                // konnichiwa keeps its second n for に.
                out += u'ん';
                apostropheAllowed = false;
                ++p;
                continue;
            }
        } else if (!isVowel(c) && c != U'y' && c != U'w' && next != 0
                   && (next == c || (c == U't' && next == U'c' && p + 2 < count && l[p + 2] == U'h'))) {
            // A consonant other than y, w or n that is doubled, or t before ch, writes っ and
            // leaves the second letter for the next syllable: matcha gives ま, っ, ちゃ.
            out += u'っ';
            apostropheAllowed = false;
            ++p;
            continue;
        }

        bool found = false;
        // Longest match first, so kya reads as きゃ rather than き with a leftover, and tōkyō reads
        // と, お, きょ, お.
        for (size_t length = 3; length >= 1; --length) {
            // Lengths that would run past the last letter are skipped near the end of the word.
            if (p + length > count) continue;
            const auto it =
                table.constFind(Unicode::fromScalars(l.begin() + qsizetype(p), l.begin() + qsizetype(p + length)));
            if (it != table.constEnd()) {
                out += *it;
                apostropheAllowed = false;
                p += length;
                found = true;
                break;
            }
        }
        // No group starting here is in the table (a lone l, say), so the word fails instead of
        // giving a partial reading.
        if (!found) return std::nullopt;
    }
    return out;
}

}
