#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// The frames a scrolling step needs to scroll just far enough: the blocks it may
// scroll to, and every row and line of text in its column, all in the coordinate
// space "step.reveal" of the scrolled content (y is the distance from the content's
// top). One store per revealing scroll view, handed down as
// `ViewEnvironment.revealFrameStore`; the registering marks (RevealBox, RevealRow,
// RevealLines, RevealContent) fill it. Writing to it redraws nothing.
class RevealFrameStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    // Block frames by id, and which registering mark owns each id.
    QHash<QString, QRectF> frames;
    QHash<QString, QUuid> owners;
    // Rows and text lines by key.
    QHash<QString, QRectF> rows;
    // Height of the scrolled content.
    qreal content = 0;
    // The item that lays the space "step.reveal" over the content (its RevealContent).
    QPointer<QQuickItem> space;

    // An item's frame in "step.reveal" (in the window while no content is marked).
    QRectF frameOf(const QQuickItem* item) const;

    void setFrame(const QString& id, const QUuid& owner, const QRectF& frame);
    // Only the current owner removes an id: a newer block with the same id keeps it.
    void removeFrame(const QString& id, const QUuid& owner);
    void setRow(const QString& key, const QRectF& frame);
    void removeRow(const QString& key);
    // Cuts a frame into equal text lines of about `lineHeight` (at least 1) under
    // key + "." + index, removing the lines of an earlier cut beyond the new count.
    // Returns the new count.
    qint64 setLines(const QString& key, const QRectF& frame, qreal lineHeight, qint64 count);
    void removeLines(const QString& key, qint64 count);
    static QString lineKey(const QString& key, qint64 index);

signals:
    // The block frames published by RevealBox marks changed.
    void revealFramesChanged();
};
