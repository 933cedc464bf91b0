#pragma once
#include "HorizontalAlignment.h"
#include "JapaneseLinePlacement.h"
#include "JapaneseMetrics.h"
#include "JapaneseRun.h"
#include "JapaneseRunGeometry.h"
#include "MarkupWord.h"

#include <QList>
#include <QSet>

namespace JapaneseTextLayout {

// Everything one Japanese text needs to be placed: its runs, one measured geometry
// per run, the metrics of its size and weight, and the line placement.
struct Layout {
    QList<JapaneseRun> runs;
    QList<JapaneseRunGeometry> geometry;
    JapaneseMetrics metrics;
    JapaneseLines lines;
};

// Measures every run; a line with several number readings is measured again until
// its readings share one size and its digits start at one x.
Layout layout(const QList<MarkupWord>& words, HorizontalAlignment alignment, const QSet<qint64>& marks, bool balanced,
              bool hasRomaji, bool joinsParticles, qreal points, qreal weight, qreal rubyMargin,
              MeasureCache& cache = MeasureCache::shared());

}
