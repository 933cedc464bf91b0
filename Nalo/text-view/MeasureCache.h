#pragma once
#include "TextMeasurer.h"

#include <QHash>
#include <QString>

#include <memory>

// The process-wide measuring tables of the Japanese layout and the measurer that
// fills them. They only grow, and are used on the main thread only: laying out a
// line again asks for the same widths, which must come back to the point.
class MeasureCache {
public:
    explicit MeasureCache(std::unique_ptr<TextMeasurer> measurer);

    // The tables of the program, measuring with the pinned fonts.
    static MeasureCache& shared();

    TextMeasurer& measurer() { return *m_measurer; }

    // The fonts of one size and weight (by metrics key), with the ruby font's height.
    struct FontPair {
        MeasureFont font;
        MeasureFont ruby;
        qreal rubyHeight = 0;
    };
    QHash<QString, FontPair> fontCache;
    // Widths by prefix + text, rounded up to whole points.
    QHash<QString, qreal> widthCache;

private:
    std::unique_ptr<TextMeasurer> m_measurer;
};
