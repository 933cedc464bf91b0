#pragma once
#include <QPainterPath>

// Cuts a path at a fraction of its length, for strokes that draw themselves on: Qt Quick
// Shapes have no trim of their own. Lines and cubic curves are measured by flattening;
// a cut inside a curve splits it exactly, so the part kept is the same curve.
namespace PathTrim {

// The path's length in its own units.
double length(const QPainterPath& path);
// The first `fraction` (clamped to 0…1) of the path's length; empty at 0.
QPainterPath trimmed(const QPainterPath& path, double fraction);

}
