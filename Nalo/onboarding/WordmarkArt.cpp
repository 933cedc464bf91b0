#include "WordmarkArt.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace WordmarkArt {

const QString& mainPath()
{
    // Drawn for this program, in one stroke: a short lead-in to the A's left foot, up to
    // its apex and down, then back across in a loop that makes the crossbar and runs on
    // into the m; the m's three stems, the pen going back up the last one into a pointed
    // v; the v's checkstroke and a bridge to the i, whose dot is rounded at the top of
    // the stem before the pen comes back down it to a rounded foot.
    static const QString d = QStringLiteral(
        "M18.6 75.0 C19.6 80.5, 20.8 86.0, 22.6 90.0 C26.0 70.0, 31.0 42.0, 35.2 24.0 "
        "C35.9 21.2, 38.1 21.2, 38.8 24.0 C42.2 44.0, 45.6 70.0, 49.0 90.0 C44.0 82.5, 35.0 73.5, 27.5 70.0 "
        "C24.5 68.6, 25.0 66.0, 29.0 65.6 C36.0 64.8, 46.0 64.0, 54.0 62.8 C54.2 72.0, 54.1 82.0, 54.0 90.0 "
        "C54.5 76.0, 57.4 63.0, 60.6 63.0 C63.8 63.0, 65.6 70.0, 65.8 90.0 C66.3 76.0, 69.2 63.0, 72.4 63.0 "
        "C75.4 63.0, 77.8 67.0, 78.0 71.0 C78.0 77.3, 78.0 83.7, 78.0 90.0 C78.0 83.7, 78.0 77.3, 78.0 71.0 "
        "C78.0 68.0, 78.1 65.0, 78.5 63.0 C81.8 72.0, 85.4 82.0, 89.0 91.0 C92.8 82.0, 96.6 72.0, 100.4 62.0 "
        "C101.2 59.8, 103.6 60.4, 104.6 62.8 C106.6 64.6, 110.4 64.0, 113.0 62.0 "
        "C113.1 59.0, 113.2 56.0, 113.3 53.0 C113.4 48.6, 116.6 48.6, 116.4 51.6 "
        "C116.2 54.6, 113.4 54.8, 113.3 53.0 C113.2 56.0, 113.1 59.0, 113.0 62.0 "
        "C113.3 70.0, 113.5 78.0, 113.7 85.0 C113.9 90.0, 115.8 92.4, 118.6 92.4 "
        "C120.2 92.4, 121.6 92.1, 123.0 91.8");
    return d;
}

const QString& flourishPath()
{
    // Out of the i's foot, rising smoothly into the level tail.
    static const QString d =
        QStringLiteral("M123.0 91.8 C125.6 91.4, 128.4 90.2, 131.2 88.0 C135.0 85.0, 138.6 80.6, 142.8 77.6 "
                       "C146.8 74.8, 151.4 73.0, 156.4 72.0 C161.0 71.1, 165.2 70.7, 169.0 70.5 "
                       "C171.0 70.4, 172.4 70.4, 173.6 70.4 C174.1 70.4, 174.6 70.4, 175.1 70.4");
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
    // The way back up the m's last stem and back down from the i's dot lie on ink
    // already drawn: the pen passes over them at once.
    static const InkedPieces pieces = {{0.0, 0.67862}, {0.71439, 0.91274}, {0.92969, 1.0}};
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
    // Built every frame while the tail waves: the numbers are written straight into
    // one buffer (correctly rounded, as printf's %.1f and %.2f would).
    std::array<char, 29 * 20> text;
    char* out = text.data();
    char* const end = text.data() + text.size();
    double x = 175.1;
    for (;;) {
        const double next = x + 3;
        const double xe = std::min(next, 260.0);
        const double u = (xe - 175.1) / 84.9;
        const double y = 70.4 + a * std::sin(3 * std::numbers::pi * u) * std::sin(std::numbers::pi * u);
        *out++ = ' ';
        *out++ = 'L';
        *out++ = ' ';
        out = std::to_chars(out, end, xe, std::chars_format::fixed, 1).ptr;
        *out++ = ' ';
        out = std::to_chars(out, end, y, std::chars_format::fixed, 2).ptr;
        x = next;
        if (!(next < 260)) break;
    }
    return QString::fromLatin1(text.data(), out - text.data());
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
