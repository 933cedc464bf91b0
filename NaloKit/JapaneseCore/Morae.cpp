/*
 * Cuts tagged scalars into mora-sized units in one pass. Whitespace, punctuation and symbols
 * vanish, each bare scalar becomes a unit of its own, and a small kana merges into the unit before
 * it when that unit may take one. A unit takes at most one small kana.
 */
#include "Morae.h"

#include "Kana.h"
#include "Markup.h"

namespace Morae {

std::vector<Unit> units(const std::vector<TaggedScalar>& scalars)
{
    constexpr char32_t sokuon = 0x3063;     // っ
    constexpr char32_t syllabicN = 0x3093;  // ん
    const auto& romaji = Kana::romajiTable();
    const auto& small = Kana::smallTable();

    std::vector<Unit> out;
    out.reserve(scalars.size());
    for (const TaggedScalar& t : scalars) {
        const char32_t s = t.scalar;
        if (Unicode::isWhiteSpace(s) || Markup::isPunctuationOrSymbol(s)) continue;
        if (t.bare) {
            out.push_back(Unit{{s}, false, false, true});
            continue;
        }
        // A small kana with nothing before it always starts its own unit.
        if (small.contains(s) && !out.empty()) {
            Unit& previous = out.back();
            // A second small kana, or one that Kana::repeatsVowel judges to repeat the previous
            // vowel, starts its own unit instead.
            if (previous.joinable && !previous.joined && !Kana::repeatsVowel(s, previous)) {
                previous.text.push_back(s);
                previous.joined = true;
                continue;
            }
        }
        // っ and ん never take a small kana, and neither does any scalar outside the romaji table,
        // such as a bare one.
        const bool joinable = romaji.contains(s) && s != sokuon && s != syllabicN;
        out.push_back(Unit{{s}, joinable, false, false});
    }
    return out;
}

}
