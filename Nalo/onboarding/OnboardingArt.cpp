/*
 * Computes the numbers behind the onboarding's small drawings from nothing but their arguments.
 * Wave heights, word counts, font sizing, markup text and the steam wisps are handed on to shared
 * helpers. Only the dot pulse and the wave colours, heights and widths are worked out here.
 */
#include "OnboardingArt.h"

#include "Fonts.h"
#include "JapaneseText.h"
#include "Markup.h"
#include "OnboardingTileRow.h"
#include "WordmarkArt.h"

#include <algorithm>
#include <cmath>

double OnboardingArt::checkingDotOpacity(int index, double t)
{
    // Phase of this dot within one pulse cycle, where each dot lags 0.18 of a cycle behind the one
    // before it.
    double p = std::fmod(2.4 * t - 0.18 * index, 1.0);
    // std::fmod keeps the sign of its first argument, so an early time or a higher index can give
    // a negative phase, which is wrapped back into 0…1.
    if (p < 0) p += 1;
    const double d = p - 0.25;
    // A Gaussian bump centred at phase 0.25 with width 0.14 keeps the opacity between 0.35 and 1;
    // at index 0 and t = 0, d = -0.25 gives about 0.48.
    return 0.35 + 0.65 * std::exp(-d * d / (2 * 0.14 * 0.14));
}

QList<double> OnboardingArt::lineWaveHeights(qint64 count, qint64 words)
{
    return LineWaveHeights::heights(count, words);
}

qint64 OnboardingArt::lineWords(const QString& text)
{
    return std::max<qint64>(JapaneseText::wordTexts(text).size(), 1);
}

QColor OnboardingArt::lineWaveColor(int index, int count, double t, double seconds)
{
    // Fraction of the line played so far, clamped to 0…1, and 0 when the length is unknown.
    const double played = seconds > 0 ? std::min(std::max(t / seconds, 0.0), 1.0) : 0;
    // Bar `index` lights once the played fraction passes index/count. With 10 bars, seconds = 2
    // and t = 1, the fraction is 0.5, so bars 0 to 4 light.
    if (count > 0 && t >= 0 && played > double(index) / double(count)) {
        // The fade starts 0.3 s after the line ends and completes half a second later.
        const double fade = std::min(std::max((t - seconds - 0.3) * 2, 0.0), 1.0);
        return QColor::fromRgbF(float((28 + 172 * fade) / 255), float((78 + 128 * fade) / 255), float(216.0 / 255));
    }
    return QColor(0xDC, 0xE0, 0xE7);
}

double OnboardingArt::liveWaveHeight(int index, int count, double level, double t)
{
    if (count <= 0) return 4;
    // 0 for the centre bar and nearing 1 at the edges. With count 5, index 0 gives |0 - 2| / 2.5 =
    // 0.8, so its amplitude is scaled by 1 - 0.36.
    const double fromMiddle = std::abs(double(index) - double(count - 1) / 2) / (double(count) / 2);
    const double a = (1 - fromMiddle * 0.45) * level * 38;
    // The sine flicker moves each bar between 55% and 100% of its amplitude. The 4 is a floor, so
    // a silent microphone still shows bars.
    return (std::abs(std::sin(2.1 * index + 11 * t)) * 0.45 + 0.55) * a + 4;
}

double OnboardingArt::liveWaveBarWidth(double width, int count)
{
    if (count <= 0) return 2;
    // Bars share the width after 4-unit gaps and are never narrower than 2. Width 100 with 10 bars
    // gives (100 - 36) / 10 = 6.4.
    return std::max((width - 4.0 * (count - 1)) / count, 2.0);
}

QString OnboardingArt::tileText(const QString& word)
{
    // Words that parse as markup show their plain text; anything else is shown as given.
    if (const auto line = Markup::parse(word)) return line->text();
    return word;
}

QString OnboardingArt::tileLabel(const QString& word, bool off)
{
    return off ? tileText(word) + QStringLiteral(", heard differently") : tileText(word);
}

QFont OnboardingArt::tileFont(double points)
{
    return Fonts::japanese(Fonts::plan(points).pixelSize, FontWeight::semibold);
}

double OnboardingArt::tileFontScale(double points)
{
    return Fonts::plan(points).scale;
}

QStringList OnboardingArt::wispPaths()
{
    return WordmarkArt::wispPaths();
}

double OnboardingArt::wispTrim(int index, double t, bool reduce)
{
    return WordmarkArt::wisp(index, t, reduce).trimEnd;
}

double OnboardingArt::wispOpacity(int index, double t, bool reduce)
{
    return WordmarkArt::wisp(index, t, reduce).opacity;
}

double OnboardingArt::wispRise(int index, double t, bool reduce)
{
    return WordmarkArt::wisp(index, t, reduce).rise;
}
