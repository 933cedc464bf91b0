#pragma once
#include "MeasureCache.h"
#include "TextMeasurer.h"

#include <QList>
#include <QString>
#include <QStringList>

// The fonts and measures of Japanese text at one point size and weight. Every width
// is rounded up to a whole point and cached, so that laying a line out again agrees
// with the first time to the point.
struct JapaneseMetrics {
    qreal points = 0;
    // max(round(points × 0.5), 9).
    qreal rubySize = 0;
    MeasureFont font;
    // The medium font of the readings.
    MeasureFont ruby;
    // Height kept above a line for its readings.
    qreal band = 0;
    // Width of one ASCII space in `font`.
    qreal space = 0;
    // Cache prefix, e.g. "17.0/600.0/".
    QString key;
    MeasureCache* cache = nullptr;

    JapaneseMetrics() = default;
    JapaneseMetrics(qreal points, qreal weight, MeasureCache& cache = MeasureCache::shared());

    // The width of the text in the font, cached under prefix + text.
    static qreal width(const QString& text, const MeasureFont& font, const QString& prefix, MeasureCache& cache);
    // The base text in `font`, with the digit kerning when `kern` is set.
    qreal baseWidth(const QString& text, bool kern = false) const;
    // A reading at the given ruby size, in the medium font of that size.
    qreal rubyWidth(const QString& text, qreal size) const;
    QList<qreal> rubyWidths(const QStringList& texts, qreal size) const;
    // The ruby em at a size: the width of "あ".
    qreal rubyEm(qreal size) const;

    // A digit followed by a Japanese letter or "ー" is drawn closer to it, so that a
    // number and its counter read as one word: one entry per digit that needs it.
    static QList<CharacterKern> digitKerns(const QString& text, const MeasureFont& font, TextMeasurer& measurer);
    // The empty space between the ink of two Characters set side by side.
    static qreal inkGap(const QString& first, const QString& second, const MeasureFont& font, TextMeasurer& measurer);

    // The one fixed form of a number in cache keys: the shortest text that reads
    // back to the same double, always with a fractional part (17.0, 13.5).
    static QString decimalText(qreal value);
};
