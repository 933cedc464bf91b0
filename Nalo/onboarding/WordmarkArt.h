#pragma once
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

// The handwritten name that writes itself on the title beat, and the steam over the
// cup: every value a frame draws is a pure function of the seconds since the drawing
// started and of Reduce Motion.
namespace WordmarkArt {

// The name "Amvi" in one stroke, in a 280 × 120 box, from (18.6, 75.0) to (123.0, 91.8).
const QString& mainPath();
// From the end of the name, rising to (175.1, 70.4).
const QString& flourishPath();
constexpr double boxWidth = 280;
constexpr double boxHeight = 120;

double clamp01(double x);
// Ease-in-out cubic.
double ease(double x);

// The inked pieces of the main path, as fractions of its length: the stretches between
// them retrace ink already drawn, and the pen passes over them at once.
using InkedPieces = QList<QPair<double, double>>;
const InkedPieces& inkedPieces();
// Pen progress 0…1 → the trim end of the main path.
double inkedFraction(double progress, const InkedPieces& pieces = inkedPieces());

struct Timing {
    double mainEnd = 0;          // f: the main path's trim end
    double flourishEnd = 0;      // e: the flourish and tail's trim end
    double ink = 0;              // d: 0 accent blue … 1 ink
    double mainOpacity = 0;      // h
    double flourishOpacity = 0;  // g
    double dotOpacity = 0;
    friend bool operator==(const Timing&, const Timing&) = default;
};
Timing timing(bool reduce, double t, const InkedPieces& pieces = inkedPieces());
// The colour of the name for an ink blend d.
QColor inkColor(double d);
// The tail's path data after the flourish: 29 line segments to (260, 70.40).
QString tail(bool reduce, double t);

// One steam wisp (0, 1, 2) at t seconds.
struct Wisp {
    double trimEnd = 0;
    double opacity = 0;
    double rise = 0;  // upward, in units of the 80 × 80 box
};
Wisp wisp(int index, double t, bool reduce);
const QStringList& wispPaths();

}
