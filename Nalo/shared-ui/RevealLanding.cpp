/*
 * Computes where a reveal scroll lands, from plain frame data. land picks the block to anchor: the
 * target, an inner block, or the keep block. It turns that choice into a fractional anchor with
 * topAnchor or bottomAnchor. lineFit then moves the resulting offset so no row is cut under the
 * top, and land reports any spare space the content needs to reach it. offset turns a Scroll back
 * into a clamped content offset.
 */
#include "RevealLanding.h"

#include <algorithm>
#include <cmath>

namespace RevealLanding {

namespace {

std::optional<QRectF> frame(const Layout& layout, const QString& id)
{
    const auto found = layout.frames.constFind(id);
    if (found == layout.frames.constEnd()) return std::nullopt;
    return *found;
}

// A row straddles the band just under the visible top at offset p.
bool cuts(const QList<QRectF>& rows, double p)
{
    // The band runs from 6.5 to 11.5 points under p, just above where topMargin puts a row's top.
    // A row ending at p+6 or starting at p+12 does not cut.
    return std::any_of(rows.begin(), rows.end(),
                       [p](const QRectF& row) { return row.bottom() > p + 6.5 && row.top() < p + 11.5; });
}

}

double topAnchor(const QRectF& frame, double viewport)
{
    // Example: viewport 600 and a 200-point block give d = 400 and an anchor of 0.03. The offset
    // is then top − 0.03·400 = top − 12. Below one point of difference the fraction would blow up,
    // so 0 is used.
    const double d = viewport - frame.height();
    return std::abs(d) >= 1 ? topMargin / d : 0;
}

double bottomAnchor(const QRectF& frame, double viewport, bool landsFoot)
{
    const double d = viewport - frame.height();
    // Same example: 1 − 22/400 = 0.945, so the offset is top − 378 and the bottom sits at 578 =
    // 600 − 22. With landsFoot, a block taller than the viewport (negative d) still works out: d =
    // −100 gives 1.22 and again puts the bottom at 578.
    const bool room = landsFoot ? std::abs(d) >= 1 : d >= 1;
    return room ? 1 - bottomMargin / d : 1;
}

double lineFit(double offset, double cap, const QList<QRectF>& allRows)
{
    QList<QRectF> rows;
    // Rows under one point tall are dropped, so collapsed rows never hold the offset back.
    for (const QRectF& row : allRows)
        if (row.height() >= 1) rows.append(row);
    if (!cuts(rows, offset)) return offset;
    QList<double> candidates;
    for (const QRectF& row : rows) {
        const double candidate = row.top() - topMargin;
        // A candidate puts a row's top exactly topMargin under the view. It must lie more than
        // half a point past offset and not past cap, and duplicates are skipped. Example: offset
        // 100 cuts a row at 105–130; a row at 140 gives candidate 128, whose band 134.5–139.5 cuts
        // neither row.
        if (candidate > offset + 0.5 && candidate <= cap + 0.5 && !candidates.contains(candidate))
            candidates.append(candidate);
    }
    std::sort(candidates.begin(), candidates.end());
    for (const double candidate : candidates)
        if (!cuts(rows, candidate)) return std::min(candidate, cap);
    return offset;
}

std::optional<double> offset(const Scroll& scroll, const Layout& layout)
{
    const auto x = frame(layout, scroll.id);
    if (!x) return std::nullopt;
    // end counts the spare space, so a spare added for this landing is reachable.
    const double wanted = x->top() - scroll.anchorY * (layout.viewport - x->height());
    const double end = std::max(0.0, layout.content + layout.spare - layout.viewport);
    return std::clamp(wanted, 0.0, end);
}

Outcome land(const Settings& settings, const Layout& layout)
{
    const double viewport = layout.viewport;
    const double room = viewport - topMargin - bottomMargin;

    // 1-2. The block to land on: an inner block when the target is too tall.
    QString anchorID = settings.target;
    // The inner block is used only when both frames exist and the target, less wholeBut, is taller
    // than viewport − 33.5.
    if (settings.inner) {
        const auto target = frame(layout, settings.target);
        if (target && frame(layout, *settings.inner)
            && target->height() - settings.wholeBut.value_or(0) > viewport - 33.5)
            anchorID = *settings.inner;
    }
    const auto t = frame(layout, anchorID);
    // An empty return is Kind::nothing, so an unlaid or zero-height target is retried later.
    if (!t || t->height() <= 0) return {};
    const QRectF T = *t;

    // 3. A target within the first screen: back to the top of the step.
    if (settings.restsAtTop && T.top() >= 0 && T.bottom() <= viewport - 21.5)
        return {Outcome::Kind::scroll, {QStringLiteral("step.top"), 0}, 0};

    // 4-5. The placement.
    const auto k = frame(layout, settings.keep);
    const double visible = settings.wholeBut ? std::max(T.height() - *settings.wholeBut, 0.0) : defaultVisible;
    // A block taller than the room between margins gets its top aligned; any other block gets its
    // bottom aligned.
    const auto alone = [&] {
        return T.height() > room ? Scroll{anchorID, topAnchor(T, viewport)}
                                 : Scroll{anchorID, bottomAnchor(T, viewport, false)};
    };
    Scroll chosen;
    if (settings.landsFoot) {
        chosen = {anchorID, bottomAnchor(T, viewport, true)};
    } else if (!k) {
        chosen = alone();
    } else {
        const QRectF K = *k;
        // Example: keep top 100, target top 400 and visible 44 give reach 344. A 600 viewport has
        // room 566, so the keep block can lead.
        const double reach = (T.top() - K.top()) + visible;
        if (settings.keepsTop) {
            chosen = room >= reach ? Scroll{settings.keep, topAnchor(K, viewport)} : alone();
        } else if (T.bottom() - K.top() <= room) {
            chosen = alone();
        } else if (room >= reach) {
            // For "step.keep", if the target fits under at most keptTail of the keep block, the
            // target goes to the foot instead of the keep block to the top.
            if (settings.keep == u"step.keep" && T.bottom() - K.bottom() <= room - std::min(K.height(), keptTail))
                chosen = {anchorID, bottomAnchor(T, viewport, false)};
            else
                chosen = {settings.keep, topAnchor(K, viewport)};
        } else {
            chosen = alone();
        }
    }

    // 6. Fit to the lines, and the spare space the fitted offset needs.
    const auto x = frame(layout, chosen.id);
    // A chosen block within a point of the viewport height, or taller, skips line fitting.
    if (!x || viewport - x->height() < 1) return {Outcome::Kind::scroll, chosen, 0};
    const QRectF X = *x;
    const double limit = std::max(layout.content - viewport, 0.0);
    // The offset is clamped at 0 and to the end without spare. Line fitting may go no further than
    // the block's top sitting topMargin under the view.
    const double wanted = std::max(X.top() - chosen.anchorY * (viewport - X.height()), 0.0);
    const double proposed = std::min(wanted, limit);
    const double snapped = lineFit(proposed, X.top() - topMargin, layout.rows);
    // The anchor is recomputed so that offset() reproduces the snapped value.
    if (snapped > proposed + 0.5) chosen.anchorY = (X.top() - snapped) / (viewport - X.height());
    // needed is how far the snapped offset goes past the spare-free end. Within half a point of
    // the spare now in force, the scroll runs at once. Otherwise the spare is changed first, which
    // may also shrink it or set it to 0.
    const double needed = std::max(snapped - limit, 0.0);
    if (std::abs(needed - layout.spare) <= 0.5) return {Outcome::Kind::scroll, chosen, 0};
    return {Outcome::Kind::spareThenScroll, chosen, needed};
}

}
