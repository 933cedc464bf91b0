/*
 * Shared machinery of the reveal marks. It finds the store through the ViewEnvironment above the
 * parent item, and watches the item's frame with ItemFrameWatcher. On each update it calls the
 * subclass's remove on the old store and place on the current one. componentComplete connects the
 * environment's changed signal to schedule, so a store that appears or changes triggers a new
 * update.
 */
#include "RevealMark.h"

#include "ItemFrameWatcher.h"
#include "RevealFrameStore.h"
#include "ViewEnvironment.h"

#include <QQuickItem>

RevealMark::RevealMark(QObject* parent) : QObject(parent), m_watcher(new ItemFrameWatcher([this] { update(); }, this))
{
    // Queued so that a mark with an item parent starts even when no QML engine calls
    // componentComplete. m_complete turns a second call into a no-op.
    if (qobject_cast<QQuickItem*>(parent))
        QMetaObject::invokeMethod(this, &RevealMark::componentComplete, Qt::QueuedConnection);
}

RevealMark::~RevealMark()
{
    // Subclasses are gone by now; their entries were taken out in their destructors.
}

QQuickItem* RevealMark::item() const
{
    return qobject_cast<QQuickItem*>(parent());
}

void RevealMark::componentComplete()
{
    if (m_complete) return;
    m_complete = true;
    if (ViewEnvironment* env = ViewEnvironment::of(item()))
        m_environment = connect(env, &ViewEnvironment::changed, this, &RevealMark::schedule);
    schedule();
}

void RevealMark::schedule()
{
    m_watcher->schedule();
}

void RevealMark::update()
{
    QQuickItem* target = item();
    ViewEnvironment* env = ViewEnvironment::of(target, false);
    RevealFrameStore* store = env ? env->revealFrameStore() : nullptr;
    // An item with neither a parent item nor a window counts as out of the tree, and its entries
    // are removed.
    const bool inTree = target && (target->parentItem() || target->window());
    // Entries are taken out of the old store only if they were placed, and before m_store is
    // replaced.
    if (m_placed && m_store && (store != m_store || !inTree)) remove(*m_store);
    if (store != m_store) m_placed = false;
    m_store = store;
    if (!store || !inTree) {
        m_placed = false;
        // Watching stops while there is nothing to place into. A later schedule, from the
        // environment signal or a setter, brings it back.
        if (m_watcher->item()) m_watcher->watch(nullptr);
        return;
    }
    // The item is watched before placing, so later frame changes call update again.
    if (m_watcher->item() != target) m_watcher->watch(target);
    place(*store);
    m_placed = true;
}
