/*
 * Measures painter paths by length and cuts them short. The path's elements become move, line and
 * cubic pieces, each with its length. Length sums these pieces. Trimmed walks them in order,
 * copying whole pieces until the remaining distance ends inside one; it cuts that piece and then
 * stops.
 */
#include "PathTrim.h"

#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int samples = 24;  // straight pieces per curve when measuring

struct Piece {
    enum class Kind { move, line, cubic } kind;
    std::array<QPointF, 4> p;  // start, control, control, end (line: start and end in 0 and 3)
    double length = 0;
};

QPointF at(const std::array<QPointF, 4>& p, double t)
{
    const double u = 1 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

// Sums 24 chords over the parameter range 0…upTo. A chain of chords on a curve is never longer
// than the curve, so the result never exceeds the true length.
double cubicLength(const std::array<QPointF, 4>& p, double upTo = 1.0)
{
    double total = 0;
    QPointF last = p[0];
    for (int i = 1; i <= samples; ++i) {
        const QPointF next = at(p, upTo * double(i) / samples);
        total += QLineF(last, next).length();
        last = next;
    }
    return total;
}

// A curve element is followed by two data elements, the second control point and the end, hence
// the lookahead and the skip of two. A curve lacking both is dropped. Move pieces keep length 0
// but stay in the list so trimmed can restart subpaths.
std::vector<Piece> pieces(const QPainterPath& path)
{
    std::vector<Piece> list;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            current = e;
            list.push_back({Piece::Kind::move, {current, current, current, current}, 0});
        } else if (e.isLineTo()) {
            Piece piece{Piece::Kind::line, {current, current, QPointF(e), QPointF(e)}, 0};
            piece.length = QLineF(current, e).length();
            list.push_back(piece);
            current = e;
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            Piece piece{Piece::Kind::cubic,
                        {current, QPointF(e), QPointF(path.elementAt(i + 1)), QPointF(path.elementAt(i + 2))},
                        0};
            piece.length = cubicLength(piece.p);
            list.push_back(piece);
            current = piece.p[3];
            i += 2;
        }
    }
    return list;
}

// The parameter at which a cubic has covered `distance` of its length.
double parameterAt(const std::array<QPointF, 4>& p, double distance)
{
    // Bisects for 30 steps, narrowing the parameter to within 2⁻³⁰. Each step measures the prefix
    // with the same sampling used for the piece's length.
    double lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        (cubicLength(p, mid) < distance ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

}

namespace PathTrim {

double length(const QPainterPath& path)
{
    double total = 0;
    for (const Piece& piece : pieces(path))
        total += piece.length;
    return total;
}

QPainterPath trimmed(const QPainterPath& path, double fraction)
{
    const std::vector<Piece> list = pieces(path);
    double total = 0;
    for (const Piece& piece : list)
        total += piece.length;
    const double f = std::clamp(fraction, 0.0, 1.0);
    QPainterPath out;
    // A zero fraction or a zero-length path gives an empty path.
    if (f <= 0 || total <= 0) return out;
    // For example, a total of 200 and a fraction of 0.25 leave 50 to draw.
    double left = f * total;
    for (const Piece& piece : list) {
        switch (piece.kind) {
        case Piece::Kind::move:
            out.moveTo(piece.p[0]);
            // Moves take no distance, so they skip the subtraction and the stop check.
            continue;
        case Piece::Kind::line:
            // A zero-length line always takes this branch, so the division below never sees zero.
            if (left >= piece.length)
                out.lineTo(piece.p[3]);
            else
                out.lineTo(QLineF(piece.p[0], piece.p[3]).pointAt(left / piece.length));
            break;
        case Piece::Kind::cubic:
            if (left >= piece.length) {
                out.cubicTo(piece.p[1], piece.p[2], piece.p[3]);
            } else {
                // de Casteljau: the first part of the curve up to t.
                const double t = parameterAt(piece.p, left);
                // These are the first level of the split. The sub-curve up to t has control points
                // a and ab and ends at the third level's point.
                const QPointF a = piece.p[0] + (piece.p[1] - piece.p[0]) * t;
                const QPointF b = piece.p[1] + (piece.p[2] - piece.p[1]) * t;
                const QPointF c = piece.p[2] + (piece.p[3] - piece.p[2]) * t;
                const QPointF ab = a + (b - a) * t;
                const QPointF bc = b + (c - b) * t;
                out.cubicTo(a, ab, ab + (bc - ab) * t);
            }
            break;
        }
        left -= piece.length;
        // Stops once the cut is made or the distance is used up exactly, so moves after that point
        // are not copied.
        if (left <= 0) break;
    }
    return out;
}

}
