#pragma once
#include "HorizontalAlignment.h"
#include "JapaneseRunGeometry.h"
#include "JapaneseTextLayout.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

// Places the pieces of one Japanese text: a text per base box, a text per reading
// box, an underline per marked run, the width gauge and the romaji line. It knows
// nothing of text beyond the measured geometry; it breaks lines for the width it is
// offered and turns placements, bands and gaps into positions and sizes.
struct JapaneseLines {
    QList<JapaneseRunGeometry> geometry;
    // Runs holding at least one marked word, ascending.
    QList<qint64> marked;
    HorizontalAlignment alignment = HorizontalAlignment::leading;
    bool balanced = false;
    // Height kept for readings above a line.
    qreal band = 0;
    qreal lineGap = 0;
    qreal markThickness = 0;
    qreal romajiGap = 0;
    bool hasRomaji = false;
    // Per run, whether it stays on the line of the run before it; empty when particles are not joined.
    QList<bool> glue;
    bool gauge = false;

    // The tallest base text: its child index and height.
    struct Cache {
        std::optional<qint64> reference;
        qreal textHeight = 0;
    };

    // Where a child goes: the point its anchor sits on, and the size it is offered.
    struct Slot {
        enum class Anchor { topCentre, bottomCentre, topLeading, topTrailing };
        Anchor anchor = Anchor::topLeading;
        QPointF point;
        std::optional<qreal> width;
        std::optional<qreal> height;
    };
    struct Slots {
        QList<Slot> bases;
        QList<Slot> readings;
        QList<Slot> marks;
        std::optional<Slot> gauge;
        std::optional<Slot> romaji;
    };

    // The romaji child's size for a proposed width (none: unspecified).
    using RomajiSize = std::function<QSizeF(std::optional<qreal> width)>;

    qsizetype baseCount() const;
    // From the sizes of the children at the unspecified proposal, base texts first.
    Cache makeCache(const QList<QSizeF>& childSizes) const;

    QList<JapaneseTextLayout::Placement> placements(qreal width) const;
    // One band height per line: the first line always keeps room for readings, later
    // lines only when a run on them has readings.
    QList<qreal> bands(const QList<JapaneseTextLayout::Placement>& placements) const;
    qreal linesHeight(const QList<qreal>& bands, qreal textHeight) const;
    // The last run of every line.
    QList<qint64> lineEnds(const QList<JapaneseTextLayout::Placement>& placements) const;
    qreal runRight(qint64 run, const JapaneseTextLayout::Placement& placement, const QList<qint64>& lineEnds) const;

    // `romaji` is empty when there is no romaji child.
    QSizeF sizeThatFits(std::optional<qreal> width, const Cache& cache, const RomajiSize& romaji) const;
    Slots place(const QRectF& bounds, std::optional<qreal> width, const Cache& cache) const;
    // Baselines from the top, given the reference child's own baseline.
    std::optional<qreal> firstBaseline(const Cache& cache, qreal referenceBaseline) const;
    std::optional<qreal> lastBaseline(const Cache& cache, qreal referenceBaseline, qreal width) const;

private:
    qreal lead(qint64 run, const JapaneseRunGeometry::Box& box,
               const QList<JapaneseTextLayout::Placement>& placements) const;
    QList<qreal> lineTops(const QList<qreal>& bands, qreal top, qreal textHeight) const;
};
