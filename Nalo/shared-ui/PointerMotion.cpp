#include "PointerMotion.h"

#include <QEvent>
#include <QQuickWindow>

PointerMotion::~PointerMotion()
{
    if (m_window) m_window->removeEventFilter(this);
}

void PointerMotion::setItem(QQuickItem* item)
{
    if (m_item == item) return;
    disconnect(m_windowConnection);
    m_item = item;
    if (item) m_windowConnection = connect(item, &QQuickItem::windowChanged, this, &PointerMotion::attachWindow);
    attachWindow(item ? item->window() : nullptr);
    emit itemChanged();
}

void PointerMotion::attachWindow(QQuickWindow* window)
{
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (window && !m_moved) window->installEventFilter(this);
}

bool PointerMotion::eventFilter(QObject* watched, QEvent* event)
{
    // The window hears of the pointer only when it really moves; the hover that Qt
    // Quick gives to an item appearing under a resting pointer is made inside the scene.
    if (watched == m_window && (event->type() == QEvent::MouseMove || event->type() == QEvent::TabletMove)) {
        m_window->removeEventFilter(this);
        m_moved = true;
        emit movedChanged();
    }
    return false;
}
