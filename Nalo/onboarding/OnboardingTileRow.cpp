/*
 * Lays a line of words out as a row of tiles. It splits the text into words, then shrinks the font
 * size until the padded words and the spaces between them fit the canvas minus both margins.
 * Widths and the gap are then multiplied by the display scale, and the row is centred in the
 * canvas. Finished rows are kept under a key built from the text, the style's description and the
 * scale, either in the process-wide hash or in one the caller brings. The file also builds wave
 * bar heights: one smooth bump per word, summed and clamped.
 */
#include "OnboardingTileRow.h"

#include "JapaneseMetrics.h"
#include "JapaneseText.h"

#include <algorithm>
#include <cmath>
#include <map>

QString OnboardingTileRow::Style::description() const
{
    return QStringLiteral("Style(height: %1, fontSize: %2, padding: %3, canvas: %4, margin: %5, shrunk: %6)")
        .arg(JapaneseMetrics::decimalText(height), JapaneseMetrics::decimalText(fontSize),
             JapaneseMetrics::decimalText(padding), JapaneseMetrics::decimalText(canvas),
             JapaneseMetrics::decimalText(margin), JapaneseMetrics::decimalText(shrunk));
}

QHash<QString, OnboardingTileRow>& OnboardingTileRow::cache()
{
    // Built on first use and kept for the rest of the process; nothing shown ever removes an
    // entry.
    static QHash<QString, OnboardingTileRow> rows;
    return rows;
}

OnboardingTileRow OnboardingTileRow::layout(const QString& text, const Style& style, double scale)
{
    return layout(text, style, scale, MeasureCache::shared(), cache());
}

OnboardingTileRow OnboardingTileRow::layout(const QString& text, const Style& style, double scale,
                                            MeasureCache& measures, QHash<QString, OnboardingTileRow>& rows)
{
    // The same style and scale come back frame after frame: their text is kept.
    static Style lastStyle;
    // These statics are shared by every call of both overloads, so a style's and a scale's text
    // are rebuilt only when they differ from the previous call's.
    static QString lastDescription = lastStyle.description();
    static double lastScale = 1;
    static QString lastScaleText = JapaneseMetrics::decimalText(1);
    if (!(style == lastStyle)) {
        lastStyle = style;
        lastDescription = style.description();
    }
    if (scale != lastScale) {
        lastScale = scale;
        lastScaleText = JapaneseMetrics::decimalText(scale);
    }
    const QString key = text + u'|' + lastDescription + u'|' + lastScaleText;
    if (const auto found = rows.constFind(key); found != rows.constEnd()) return *found;

    const QStringList words = JapaneseText::wordTexts(text);
    // Metrics for each trial size are built lazily, once per size, during this one layout.
    std::map<double, JapaneseMetrics> metrics;
    const auto at = [&](double size) -> const JapaneseMetrics& {
        auto it = metrics.find(size);
        if (it == metrics.end()) it = metrics.emplace(size, JapaneseMetrics(size, 600, measures)).first;
        return it->second;
    };
    const auto wordWidth = [&](const QString& word, double size) {
        const JapaneseMetrics& m = at(size);
        return word == QStringLiteral(" ") ? double(m.space) : double(m.baseWidth(word));
    };

    const double full = style.fontSize;
    const double usable = style.canvas - 2 * style.margin;
    double size = full;
    // At most 12 passes. For example, with a full size of 20, usable 300 and extent 400, the next
    // size is 15. Each pass measures again because word widths need not scale linearly with size.
    // If no pass fits, the last size is used anyway.
    for (int pass = 0; pass < 12; ++pass) {
        double extent = 0;
        for (const QString& word : words)
            extent += wordWidth(word, size) + 2 * style.padding * size / full;
        if (!words.isEmpty()) extent += double(words.size() - 1) * at(size).space;
        if (extent <= usable && (!words.isEmpty() || usable >= 0)) break;
        if (words.isEmpty()) break;
        // The factor is capped at 0.995, so every failing pass shrinks the size by at least half a
        // percent.
        size *= std::min(usable / extent, 0.995);
    }

    // For example, a fitted size of 15 from a full size of 20 gives 0.75, which scales both
    // padding and tile height.
    const double ratio = size / full;
    OnboardingTileRow row;
    row.gap = at(size).space * scale;
    double total = 0;
    for (const QString& word : words) {
        row.widths.append((wordWidth(word, size) + 2 * style.padding * ratio) * scale);
        total += row.widths.last();
    }
    if (!words.isEmpty()) total += double(words.size() - 1) * row.gap;
    // The canvas is not multiplied by the scale. For example, canvas 1000 and total 600 put the
    // first tile at 200.
    double x = (style.canvas - total) / 2;
    for (const double w : row.widths) {
        row.xs.append(x);
        x += w + row.gap;
    }
    row.height = style.height * ratio * scale;
    row.fontSize = size;
    row.scale = scale;
    rows.insert(key, row);
    return row;
}

namespace LineWaveHeights {

// Each bar is 3 plus at most 13 points, so it lies between 3 and 16. Zero or one word gives a
// single bump centred at 0.5, and a count of 0 gives an empty list.
QList<double> heights(qint64 count, qint64 words)
{
    QList<double> list;
    const qint64 w = words < 2 ? 1 : words;
    const double b = 0.32 / double(w);
    for (qint64 c = 0; c < count; ++c) {
        const double x = (double(c) + 0.5) / double(count);
        double sum = 0;
        for (qint64 i = 0; i < w; ++i) {
            const double centre = (double(i) + 0.5) / double(w);
            sum += (0.78 + 0.22 * std::sin(2.3 * double(i) + 1)) * std::exp(-(x - centre) * (x - centre) / (2 * b * b));
        }
        list.append(3 + (0.82 + 0.18 * std::sin(2.7 * double(c))) * 13 * std::min(std::max(sum, 0.0), 1.0));
    }
    return list;
}

}
