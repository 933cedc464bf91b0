#include "WordmarkArt.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace WordmarkArt {

const QString& mainPath()
{
    // Drawn for this program: a capital A with a looped crossbar, two humps of the m,
    // the v and the i's stem, ending in a small hook where the flourish takes over.
    static const QString d =
        QStringLiteral("M18.6 75.0 C24.0 58.0, 34.0 30.0, 42.0 22.0 C46.0 30.0, 52.0 70.0, 58.0 91.0 "
                       "C50.0 80.0, 36.0 66.0, 28.0 64.0 C36.0 62.0, 48.0 62.0, 58.0 64.0 "
                       "C62.0 66.0, 64.0 80.0, 64.0 91.0 C64.0 76.0, 68.0 64.0, 73.0 64.0 "
                       "C78.0 64.0, 80.0 78.0, 80.0 91.0 C80.0 76.0, 84.0 64.0, 89.0 64.0 "
                       "C94.0 64.0, 96.0 78.0, 96.0 91.0 C96.5 80.0, 98.5 68.0, 102.0 60.0 "
                       "C104.3 70.3, 106.7 80.7, 109.0 91.0 C111.7 80.7, 114.3 70.3, 117.0 60.0 "
                       "C116.0 68.0, 117.5 76.0, 118.5 80.0 C119.2 84.5, 120.0 89.5, 123.0 91.8");
    return d;
}

const QString& flourishPath()
{
    static const QString d =
        QStringLiteral("M123.0 91.8 C127.0 95.0, 132.0 94.0, 136.0 90.0 C140.0 86.0, 143.0 80.0, 146.0 77.0 "
                       "C149.0 74.0, 153.0 72.5, 157.0 72.0 C161.0 71.5, 164.0 71.0, 167.0 70.8 "
                       "C169.0 70.6, 171.0 70.5, 173.0 70.5 C173.7 70.4, 174.4 70.4, 175.1 70.4");
    return d;
}

double clamp01(double x)
{
    return std::min(std::max(x, 0.0), 1.0);
}

double ease(double x)
{
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return x < 0.5 ? 4 * x * x * x : 1 - std::pow(2 - 2 * x, 3) / 2;
}

const InkedPieces& inkedPieces()
{
    static const InkedPieces pieces = {{0.0, 1.0}};
    return pieces;
}

double inkedFraction(double progress, const InkedPieces& pieces)
{
    double inked = 0;
    for (const auto& [from, to] : pieces)
        inked += to - from;
    double x = clamp01(progress) * inked;
    for (const auto& [from, to] : pieces) {
        if (x <= to - from) return std::min(from + x, 1.0);
        x -= to - from;
    }
    return pieces.isEmpty() ? clamp01(progress) : std::min(pieces.last().second, 1.0);
}

Timing timing(bool reduce, double t, const InkedPieces& pieces)
{
    Timing v;
    v.ink = ease((t - 4.6) / (5.4 - 4.6));
    if (reduce) {
        v.mainEnd = 1;
        v.flourishEnd = 1;
        v.mainOpacity = clamp01((t - 0.4) / 0.3);
        v.flourishOpacity = t >= 5 ? clamp01((t - 5) / 0.3) : 0;
        v.dotOpacity = v.flourishOpacity;
        return v;
    }
    const double l = clamp01((t - 0.5) / 3.1);
    v.mainEnd = inkedFraction(l + (ease(l) - l) / 2, pieces);
    v.flourishEnd = clamp01((t - 3.6) / (4.6 - 3.6));
    v.mainOpacity = t >= 0.5 ? 1 : 0;
    v.flourishOpacity = v.flourishEnd > 0 ? 1 : 0;
    v.dotOpacity = v.flourishEnd >= 1 ? 1 : 0;
    return v;
}

QColor inkColor(double d)
{
    return QColor::fromRgbF(float((28 + d) / 255), float((78 - 49 * d) / 255), float((216 - 185 * d) / 255));
}

QString tail(bool reduce, double t)
{
    const double a = reduce ? 0 : 4 * std::sin(std::numbers::pi * clamp01((t - 5.8) / (7.4 - 5.8)));
    QString d;
    double x = 175.1;
    for (;;) {
        const double next = x + 3;
        const double xe = std::min(next, 260.0);
        const double u = (xe - 175.1) / 84.9;
        const double y = 70.4 + a * std::sin(3 * std::numbers::pi * u) * std::sin(std::numbers::pi * u);
        d += QStringLiteral(" L %1 %2").arg(xe, 0, 'f', 1).arg(y, 0, 'f', 2);
        x = next;
        if (!(next < 260)) break;
    }
    return d;
}

Wisp wisp(int index, double t, bool reduce)
{
    const double appear = t <= 0 ? 0 : clamp01(t / 1.2);
    const double raw = 0.33 * index + 0.42 * std::max(t, 0.0);
    const double p = raw - std::floor(raw);
    Wisp w;
    w.trimEnd = reduce ? 1 : std::max(p, 0.02);
    w.opacity = appear * std::sin(std::numbers::pi * p) * 0.85;
    w.rise = reduce ? 0 : 14 * p;
    return w;
}

const QStringList& wispPaths()
{
    static const QStringList paths = {QStringLiteral("M28 74 C 20 62, 36 54, 28 40 S 22 18, 30 6"),
                                      QStringLiteral("M44 76 C 52 64, 36 56, 46 42 S 52 22, 44 8"),
                                      QStringLiteral("M58 72 C 52 64, 62 58, 56 48")};
    return paths;
}

}
