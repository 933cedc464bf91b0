/*
 * Turns a list of peak loudness values into rounded bars drawn across the item. The static bars()
 * works out each bar's rectangle and ink from the peaks, tint, played fraction, bar width, gap and
 * canvas size, and paint() maps each ink to a Theme colour and draws it. Each setter ignores an
 * unchanged value; otherwise it stores the value, emits its signal and calls update(). Bars are
 * therefore rebuilt from the current size on every paint rather than kept.
 */
#include "WaveformView.h"

#include "Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

WaveformView::WaveformView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QList<WaveformView::Bar> WaveformView::bars(const QList<float>& peaks, Tint tint, double played, double barWidth,
                                            double gap, QSizeF size)
{
    const qsizetype count = peaks.size();
    // A pitch of zero or less would fit endlessly many bars: every peak then gets one.
    const double fit = (size.width() + gap) / (barWidth + gap);
    const qsizetype room =
        std::isfinite(fit) && fit < double(count) ? std::max<qsizetype>(1, qsizetype(std::floor(fit))) : count;
    const qsizetype n = std::min(room, count);

    QList<Bar> bars;
    bars.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        float value = peaks[i];
        // With more peaks than bars, each bar takes the loudest peak of its slice: 50 peaks over
        // 20 bars give bar 0 peaks 0 to 1 and bar 1 peaks 2 to 4.
        if (count > n) {
            const qsizetype from = i * count / n;
            // The lower bound of from + 1 keeps every slice from being empty, so max_element
            // always has an element.
            const qsizetype to = std::min(count, std::max(from + 1, (i + 1) * count / n));
            value = *std::max_element(peaks.begin() + from, peaks.begin() + to);
        }
        const double h = std::max(double(value) * size.height(), 3.0);
        Ink ink = Ink::rule;
        switch (tint) {
        case Tint::Playing:
            // A bar turns accent once playback passes its centre: with 20 bars, bar 3 lights at
            // played ≥ 3.5 / 20 = 0.175.
            ink = played >= (double(i) + 0.5) / double(n) ? Ink::accent : Ink::rule;
            break;
        case Tint::Waiting:
            ink = Ink::rule;
            break;
        case Tint::Heard:
            ink = Ink::slate;
            break;
        }
        bars.append({QRectF(double(i) * (barWidth + gap), (size.height() - h) / 2, barWidth, h), ink});
    }
    return bars;
}

void WaveformView::setPeaks(const QList<float>& peaks)
{
    if (m_peaks == peaks) return;
    m_peaks = peaks;
    emit peaksChanged();
    update();
}

void WaveformView::setTint(Tint tint)
{
    if (m_tint == tint) return;
    m_tint = tint;
    emit tintChanged();
    update();
}

void WaveformView::setPlayed(double played)
{
    if (m_played == played) return;
    m_played = played;
    emit playedChanged();
    update();
}

void WaveformView::setBarWidth(double barWidth)
{
    if (m_barWidth == barWidth) return;
    m_barWidth = barWidth;
    emit barWidthChanged();
    update();
}

void WaveformView::setGap(double gap)
{
    if (m_gap == gap) return;
    m_gap = gap;
    emit gapChanged();
    update();
}

void WaveformView::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (const Bar& bar : bars(m_peaks, m_tint, m_played, m_barWidth, m_gap, size())) {
        switch (bar.ink) {
        case Ink::accent:
            painter->setBrush(Theme::accent());
            break;
        case Ink::rule:
            painter->setBrush(Theme::rule());
            break;
        case Ink::slate:
            painter->setBrush(Theme::slate());
            break;
        }
        // A radius of half the bar width rounds each end fully.
        painter->drawRoundedRect(bar.rect, m_barWidth / 2, m_barWidth / 2);
    }
}
