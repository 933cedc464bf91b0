#pragma once
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <functional>

// Tells when an item may have moved, changed size or been shown or hidden in its
// window: it listens to the geometry and visibility of the item and of every ancestor, and calls back once after a batch
// of changes (from the event loop), so a layout pass gives one call.
class ItemFrameWatcher : public QObject {
    Q_OBJECT
public:
    ItemFrameWatcher(std::function<void()> changed, QObject* parent = nullptr);

    // Starts watching `item` (nothing when null); schedules a call.
    void watch(QQuickItem* item);
    QQuickItem* item() const { return m_item; }
    // Asks for a call after the current batch.
    void schedule();

private:
    void reconnect();
    void fire();

    std::function<void()> m_changed;
    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_connections;
    bool m_pending = false;
};
