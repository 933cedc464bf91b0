/*
 * Builds the matching key of written text: NFKC first, then each scalar kept unless it is white
 * space or in the dropped set, which is built once on first use.
 */
#include "HeardNormalizing.h"

#include "Unicode.h"

namespace HeardNormalizing {

const QSet<char32_t>& dropped()
{
    static const QSet<char32_t> set = [] {
        QSet<char32_t> s;
        for (char32_t c : std::u32string_view(U"。、，．！？「」・…!?,."))
            s.insert(c);
        return s;
    }();
    return set;
}

QString fold(QStringView text)
{
    if (text.isEmpty()) return {};
    const QSet<char32_t>& drop = dropped();
    Unicode::Scalars kept;
    for (char32_t c : Unicode::scalars(Unicode::nfkc(text)))
        if (!drop.contains(c) && !Unicode::isWhiteSpace(c)) kept.push_back(c);
    return Unicode::fromScalars(kept);
}

}
