/*
 * Holds what the marks register: block frames with an owner key, and rows and text lines by key.
 * frameOf maps an item into the content space, or into the scene while no content is marked. Only
 * block-frame changes emit revealFramesChanged. Rows and lines change silently and are read when a
 * landing is computed.
 */
#include "RevealFrameStore.h"

#include <QQuickItem>

#include <cmath>

QRectF RevealFrameStore::frameOf(const QQuickItem* item) const
{
    if (!item) return {};
    const QRectF local(0, 0, item->width(), item->height());
    if (space) return item->mapRectToItem(space, local);
    return item->mapRectToScene(local);
}

void RevealFrameStore::setFrame(const QString& id, const QUuid& owner, const QRectF& frame)
{
    // contains() is needed because value() gives an empty rect for a missing id, which would match
    // a stored empty frame. The signal fires unless id, frame and owner are all unchanged.
    const bool same = frames.value(id) == frame && frames.contains(id) && owners.value(id) == owner;
    frames.insert(id, frame);
    owners.insert(id, owner);
    if (!same) emit revealFramesChanged();
}

void RevealFrameStore::removeFrame(const QString& id, const QUuid& owner)
{
    if (!owners.contains(id) || owners.value(id) != owner) return;
    frames.remove(id);
    owners.remove(id);
    emit revealFramesChanged();
}

void RevealFrameStore::setRow(const QString& key, const QRectF& frame)
{
    rows.insert(key, frame);
}

void RevealFrameStore::removeRow(const QString& key)
{
    rows.remove(key);
}

QString RevealFrameStore::lineKey(const QString& key, qint64 index)
{
    return key + u'.' + QString::number(index);
}

qint64 RevealFrameStore::setLines(const QString& key, const QRectF& frame, qreal lineHeight, qint64 count)
{
    // A lineHeight under 1, including 0 or a negative value, is raised to 1.
    const qreal step = std::max<qreal>(lineHeight, 1);
    const qreal rounded = std::round(frame.height() / step);
    // Example: a 100-point frame with lineHeight 22 gives round(4.545) = 5 lines of 20 points
    // each. A frame under half a line tall still gives 1 line, and a NaN or infinite ratio also
    // falls back to 1.
    const qint64 n = std::isfinite(rounded) ? std::max<qint64>(qint64(rounded), 1) : 1;
    // Removes keys n through count−1 left by a taller earlier cut. Keys below n are overwritten by
    // the loop after it.
    for (qint64 i = n; i < count; ++i)
        rows.remove(lineKey(key, i));
    for (qint64 i = 0; i < n; ++i)
        rows.insert(lineKey(key, i), QRectF(frame.x(), frame.top() + frame.height() * qreal(i) / qreal(n),
                                            frame.width(), frame.height() / qreal(n)));
    return n;
}

void RevealFrameStore::removeLines(const QString& key, qint64 count)
{
    for (qint64 i = 0; i < count; ++i)
        rows.remove(lineKey(key, i));
}
