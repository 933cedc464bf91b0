/*
 * Derives the fonts, ruby band height and cached widths for Japanese text at a given point size
 * and weight, measuring through the MeasureCache's measurer. The constructor builds the key
 * "points/weight/", which prefixes this instance's base and default-size ruby width entries, and
 * stores the font pair once per key in fontCache. Later width calls reuse cached entries, so each
 * string is measured once per key. Base widths can tighten the space after a digit using kerns
 * derived from glyph ink gaps.
 */
#include "JapaneseMetrics.h"

#include "JapaneseTextLayout.h"
#include "Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

JapaneseMetrics::JapaneseMetrics(qreal points, qreal weight, MeasureCache& cache)
    : points(points),
      rubySize(std::max<qreal>(std::round(points * 0.5), 9)),
      key(decimalText(points) + u'/' + decimalText(weight) + u'/'),
      cache(&cache)
{
    auto found = cache.fontCache.constFind(key);
    if (found == cache.fontCache.constEnd()) {
        MeasureCache::FontPair pair;
        pair.font = MeasureFont{points, fontWeight(weight)};
        pair.ruby = MeasureFont{rubySize, FontWeight::medium};
        const FontExtent extent = cache.measurer().extent(pair.ruby);
        pair.rubyHeight = extent.ascent + extent.descent;
        found = cache.fontCache.insert(key, pair);
    }
    font = found->font;
    ruby = found->ruby;
    // The band is a gap of 4% of the point size (at least 1) plus the ruby's ascent and descent
    // rounded up. For example, 30 points gives round(1.2) = 1 plus ceil(rubyHeight).
    band = std::max<qreal>(std::round(points * 0.04), 1) + std::ceil(found->rubyHeight);
    space = width(QStringLiteral(" "), font, key, cache);
}

qreal JapaneseMetrics::width(const QString& text, const MeasureFont& font, const QString& prefix, MeasureCache& cache)
{
    const QString cacheKey = prefix + text;
    if (auto found = cache.widthCache.constFind(cacheKey); found != cache.widthCache.constEnd()) return *found;
    // Widths are rounded up to whole units and cached under prefix plus text. The prefix is what
    // separates fonts, since the text alone does not.
    const qreal measured = std::ceil(cache.measurer().width(text, font, {}));
    cache.widthCache.insert(cacheKey, measured);
    return measured;
}

qreal JapaneseMetrics::baseWidth(const QString& text, bool kern) const
{
    if (!kern) return width(text, font, key, *cache);
    // Kerned widths get their own key segment so they never collide with unkerned widths of the
    // same text.
    const QString cacheKey = key + QStringLiteral("kern/") + text;
    if (auto found = cache->widthCache.constFind(cacheKey); found != cache->widthCache.constEnd()) return *found;
    TextMeasurer& measurer = cache->measurer();
    const qreal measured = std::ceil(measurer.width(text, font, digitKerns(text, font, measurer)));
    cache->widthCache.insert(cacheKey, measured);
    return measured;
}

qreal JapaneseMetrics::rubyWidth(const QString& text, qreal size) const
{
    // The default ruby size reuses the constructor's ruby font under the base key. Other sizes are
    // keyed by size alone, since their weight is fixed at medium.
    if (size == rubySize) return width(text, ruby, key + QStringLiteral("ruby/"), *cache);
    const QString prefix = QStringLiteral("ruby/") + decimalText(size) + u'/';
    return width(text, MeasureFont{size, FontWeight::medium}, prefix, *cache);
}

QList<qreal> JapaneseMetrics::rubyWidths(const QStringList& texts, qreal size) const
{
    QList<qreal> widths;
    widths.reserve(texts.size());
    for (const QString& text : texts)
        widths.append(rubyWidth(text, size));
    return widths;
}

qreal JapaneseMetrics::rubyEm(qreal size) const
{
    return rubyWidth(QStringLiteral("あ"), size);
}

namespace {

bool isSingleAscii(const QString& character)
{
    return character.size() == 1 && character.at(0).unicode() < 0x80;
}

// Characters that keep their distance after a digit: more digits and group commas,
// punctuation, symbols other than the long-vowel mark, and anything ASCII.
bool keepsDigitDistance(const QString& character)
{
    // Full-width and ASCII commas count as group separators, and a CRLF pair also keeps its
    // distance.
    if (JapaneseTextLayout::isDigit(character) || character == u"," || character == u"，") return true;
    if (character == u"\r\n" || isSingleAscii(character)) return true;
    const Unicode::Scalars scalars = Unicode::scalars(character);
    if (scalars.size() != 1) return false;
    if (Unicode::isPunctuation(scalars.front())) return true;
    return Unicode::isSymbol(scalars.front()) && scalars.front() != U'ー';
}

}

QList<CharacterKern> JapaneseMetrics::digitKerns(const QString& text, const MeasureFont& font, TextMeasurer& measurer)
{
    QList<CharacterKern> kerns;
    const QStringList& characters = JapaneseTextLayout::characters(text);
    qsizetype offset = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const qsizetype start = offset;
        offset += characters[i].size();
        if (i == 0) continue;
        const QString& previous = characters[i - 1];
        const QString& current = characters[i];
        // Only a pair whose first character is a digit can be kerned, and only when the following
        // character does not keep its distance.
        if (!JapaneseTextLayout::isDigit(previous) || keepsDigitDistance(current)) continue;
        // The target gap is 5% of the font size, and a kern is added only when the measured gap is
        // wider. For example, size 20 gives a target of 1; a measured gap of 3 gives kern −2.
        const qreal target = font.size * 0.05;
        const qreal measured = inkGap(previous, current, font, measurer);
        if (target - measured < 0)
            kerns.append(CharacterKern{start - previous.size(), previous.size(), target - measured});
    }
    return kerns;
}

qreal JapaneseMetrics::inkGap(const QString& first, const QString& second, const MeasureFont& font,
                              TextMeasurer& measurer)
{
    QList<QRectF> rects = measurer.inkRects(first + second, font);
    // Unless the pair yields exactly two ink boxes the gap counts as 0, which never produces a
    // kern. Boxes are sorted left to right, and overlapping boxes give 0.
    if (rects.size() != 2) return 0;
    std::sort(rects.begin(), rects.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    return std::max<qreal>(0, rects[1].left() - rects[0].right());
}

QString JapaneseMetrics::decimalText(qreal value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value));
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // to_chars writes the shortest form, so 15 becomes "15", and ".0" is appended to make it
    // "15.0". Text with a fraction, an exponent, or the "n" of nan and inf is left as it is.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n')) text += QStringLiteral(".0");
    return text;
}
