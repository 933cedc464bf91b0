#pragma once
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// Where a step's scroll view lands when it reveals a new block: just far enough to show
// the block with fixed margins, keeping a chosen block above it when both fit, never
// with a text line cut at the top edge, and with spare space below the content when the
// content is too short to scroll to that line. Pure functions of the registered frames
// (every frame in content coordinates: y is the distance from the content's top).
namespace RevealLanding {

inline constexpr double topMargin = 12;
inline constexpr double bottomMargin = 22;
inline constexpr double defaultVisible = 44;  // of a target, when `wholeBut` is absent
inline constexpr double keptTail = 96;        // the most of a kept block that counts

struct Settings {
    QString target;                  // id of the block to reveal
    QString keep;                    // id of a block to keep in view above it
    bool restsAtTop = false;         // a target within the first screen scrolls to "step.top"
    std::optional<double> wholeBut;  // how much of the target's end may stay hidden
    bool keepsTop = false;           // put the keep block at the top whenever enough fits
    bool landsFoot = false;          // always put the target at the foot
    std::optional<QString> inner;    // a block inside a too-tall target to land on instead
};

struct Layout {
    QHash<QString, QRectF> frames;  // blocks by id
    QList<QRectF> rows;             // rows and text lines
    double content = 0;             // height of the content
    double viewport = 0;            // visible height
    double spare = 0;               // spare space below the content now in force
};

// Bring the block `id` to the point at fraction `anchorY` of its height aligned with the
// same fraction of the visible height.
struct Scroll {
    QString id;
    double anchorY = 0;
    friend bool operator==(const Scroll&, const Scroll&) = default;
};

struct Outcome {
    enum class Kind {
        nothing,          // the target has no frame yet
        scroll,           // scroll now
        spareThenScroll,  // set the spare space to `spare`, then scroll once it is in place
    };
    Kind kind = Kind::nothing;
    Scroll scroll;
    double spare = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome land(const Settings& settings, const Layout& layout);

// Anchors that put a block's top 12 points under the visible top, or its bottom 22
// points over the visible bottom.
double topAnchor(const QRectF& frame, double viewport);
double bottomAnchor(const QRectF& frame, double viewport, bool landsFoot);

// The first offset at or after `offset` that cuts no row under the visible top (at a
// row's top 12 points under it, never past `cap`); `offset` when none is found.
double lineFit(double offset, double cap, const QList<QRectF>& rows);

// The content offset a scroll asks for, within the scrollable range (spare included);
// absent when the block has no frame.
std::optional<double> offset(const Scroll& scroll, const Layout& layout);

}
