/*
 * Connects to the geometry and visibility signals of an item and of its whole ancestor chain. All
 * of them funnel into schedule, which uses m_pending to coalesce a batch into one queued callback.
 */
#include "ItemFrameWatcher.h"

#include <QQuickItem>

ItemFrameWatcher::ItemFrameWatcher(std::function<void()> changed, QObject* parent)
    : QObject(parent),
      m_changed(std::move(changed))
{}

void ItemFrameWatcher::watch(QQuickItem* item)
{
    if (m_item == item) {
        schedule();
        return;
    }
    m_item = item;
    reconnect();
    schedule();
}

void ItemFrameWatcher::reconnect()
{
    // Old connections go first, so no item is ever connected twice when the chain is rebuilt.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged, &QQuickItem::scaleChanged, &QQuickItem::rotationChanged,
                            &QQuickItem::visibleChanged})
            m_connections.append(connect(item, signal, this, &ItemFrameWatcher::schedule));
        // A reparent anywhere in the chain changes who the ancestors are, so the connections are
        // rebuilt from m_item up.
        m_connections.append(connect(item, &QQuickItem::parentChanged, this, [this] {
            reconnect();
            schedule();
        }));
    }
}

void ItemFrameWatcher::schedule()
{
    if (m_pending) return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &ItemFrameWatcher::fire, Qt::QueuedConnection);
}

void ItemFrameWatcher::fire()
{
    // Cleared before the callback, so a schedule made inside it queues one more call.
    m_pending = false;
    if (m_changed) m_changed();
}
