/*
 * Implements the shared text rules: equality through the NFC key, ordering by Unicode scalar
 * sequence, and blankness as white-space-only scalars.
 */
#include "ToolText.h"

#include "Unicode.h"

#include <algorithm>

namespace ToolText {

QString key(QStringView text)
{
    return Unicode::nfc(text);
}

bool same(QStringView a, QStringView b)
{
    // The direct comparison avoids normalising both sides when the texts are already identical.
    return a == b || key(a) == key(b);
}

bool scalarLess(QStringView a, QStringView b)
{
    const auto x = Unicode::scalars(a);
    const auto y = Unicode::scalars(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

void sortByScalar(QStringList& texts)
{
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return scalarLess(a, b); });
}

bool isBlank(QStringView text)
{
    for (char32_t s : Unicode::scalars(text))
        if (!Unicode::isWhiteSpace(s)) return false;
    return true;
}

}
