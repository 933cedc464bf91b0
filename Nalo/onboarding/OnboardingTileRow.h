#pragma once
#include "MeasureCache.h"

#include <QHash>
#include <QList>
#include <QString>

// One line of the café exchange laid out as a row of word tiles of one height: the
// words' font shrinks until the row fits the canvas, and the row is centred in it.
// Finished rows are kept for the whole run (main thread only).
struct OnboardingTileRow {
    struct Style {
        double height = 0;    // tile height at full font size
        double fontSize = 0;  // starting point size
        double padding = 0;   // each side of a word inside its tile, at full size
        double canvas = 0;    // width the row is centred in
        double margin = 0;    // kept free at each side of the canvas
        double shrunk = 1;    // the scale callers show a shrunk row at; only part of the cache key
        QString description() const;
        friend bool operator==(const Style&, const Style&) = default;
    };

    QList<double> xs;
    QList<double> widths;
    double gap = 0;
    double height = 0;
    double fontSize = 0;
    double scale = 1;
    friend bool operator==(const OnboardingTileRow&, const OnboardingTileRow&) = default;

    // The row for a line (course markup or plain text) at `scale` (1, or a style's shrunk).
    static OnboardingTileRow layout(const QString& text, const Style& style, double scale);
    // The same, measured through `measures` and kept in `rows` (tests bring their own).
    static OnboardingTileRow layout(const QString& text, const Style& style, double scale, MeasureCache& measures,
                                    QHash<QString, OnboardingTileRow>& rows);
    static QHash<QString, OnboardingTileRow>& cache();
};

// Bar heights of a line's wave, in points at a row height of 18: one bump per word.
namespace LineWaveHeights {
QList<double> heights(qint64 count, qint64 words);
}
