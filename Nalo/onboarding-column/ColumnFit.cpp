/*
 * Implements the column fit. It builds a table of twelve text scales from body sizes, maps a scale
 * to the largest size not above it, and chooses a layout size from measured heights. The setters
 * and recordHeight store their input and call update, which reruns choose. update emits fitChanged
 * only when the fit changed or when the room moved.
 */
#include "ColumnFit.h"

#include <algorithm>
#include <cmath>

const QList<double>& ColumnFit::textScales()
{
    static const QList<double> scales = [] {
        QList<double> list;
        for (const double body : {14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53})
            list.append(std::round(body / 17.0 * 100.0) / 100.0);
        return list;
    }();
    return scales;
}

qreal ColumnFit::textScaleOf(int size)
{
    const auto& scales = textScales();
    // Indexes out of range are clamped to the first or last entry of the table.
    return scales.at(std::clamp<qsizetype>(size, 0, scales.size() - 1));
}

qint64 ColumnFit::sizeFor(double textScale)
{
    const auto& scales = textScales();
    qint64 size = xSmall;
    for (qint64 i = 0; i < scales.size(); ++i)
        if (scales.at(i) <= textScale + 1e-9) size = i;
    return size;
}

QList<qint64> ColumnFit::candidates(qint64 textSize)
{
    QList<qint64> list;
    // The sizes run from min(textSize, accessibility1) down to large: xxxLarge gives xxxLarge,
    // xxLarge, xLarge and large. Below large the loop does not run and the list is empty.
    for (qint64 size = std::min<qint64>(textSize, accessibility1); size >= large; --size)
        list.append(size);
    return list;
}

ColumnFit::Fit ColumnFit::choose(const QMap<qint64, double>& heights, QSizeF room, qint64 textSize)
{
    const QList<qint64> sizes = candidates(textSize);
    for (const qint64 size : sizes) {
        const auto height = heights.constFind(size);
        // Half a point of slack absorbs layout rounding, and sizes not yet measured are skipped.
        if (height != heights.constEnd() && *height <= room.height() + 0.5) return {size, 1};
    }
    Fit fit{sizes.isEmpty() ? qint64(large) : sizes.last(), 1};
    const auto height = heights.constFind(fit.size);
    if (height != heights.constEnd() && *height > 0 && room.height() > 0)
        fit.scale = std::min(room.height() / *height, 1.0);
    return fit;
}

void ColumnFit::setTextScale(qreal value)
{
    // Only a real change emits the signal and reruns the fit.
    if (m_textScale == value) return;
    m_textScale = value;
    emit textScaleChanged();
    update();
}

void ColumnFit::setRoom(QSizeF room)
{
    if (m_room == room) return;
    m_room = room;
    emit roomChanged();
    // Passing true forces fitChanged, so bindings to scaled and layoutWidth read the new room.
    update(true);
}

QList<int> ColumnFit::candidateList() const
{
    QList<int> list;
    for (const qint64 size : candidates(sizeFor(m_textScale)))
        list.append(int(size));
    return list;
}

void ColumnFit::recordHeight(int size, qreal height)
{
    const auto known = m_heights.constFind(size);
    // The same height reported again causes no refit.
    if (known != m_heights.constEnd() && *known == height) return;
    m_heights.insert(size, height);
    update();
}

void ColumnFit::update(bool roomMoved)
{
    const Fit fit = choose(m_heights, m_room, sizeFor(m_textScale));
    // The layout width follows the room even when the choice stays.
    if (fit == m_fit && !roomMoved) return;
    m_fit = fit;
    emit fitChanged();
}
