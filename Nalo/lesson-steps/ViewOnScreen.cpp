#include "ViewOnScreen.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>

// The window's render thread (the main thread under a render loop without one) syncs a
// frame's scene from the items while the main thread waits, then draws and swaps it. A
// frame synced with the item visible is numbered here; the swap of that frame is the
// one that shows it (a swap of an earlier frame may still be on its way to the main
// thread when the item becomes visible).
struct ViewOnScreen::Frames {
    // Read by the render thread only while it syncs, when the main thread waits for it.
    QQuickItem* item = nullptr;
    std::atomic<quint64> swapped{0};
    // The number of the first frame synced with the item visible; 0 while there is none.
    std::atomic<quint64> showing{0};
};

ViewOnScreen::ViewOnScreen(QQuickItem* item, QObject* parent)
    : QObject(parent),
      m_item(item)
{
    if (item) {
        connect(item, &QQuickItem::windowChanged, this, &ViewOnScreen::watchWindow);
        connect(item, &QObject::destroyed, this, [this] { m_frames->item = nullptr; });
    }
    watchWindow();
}

ViewOnScreen::~ViewOnScreen()
{
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_frames->item = nullptr;
}

void ViewOnScreen::watchWindow()
{
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // Frames counted in another window say nothing about this one.
    if (m_frames) m_frames->item = nullptr;
    m_frames = std::make_shared<Frames>();
    m_frames->item = m_item;
    QQuickWindow* window = m_item ? m_item->window() : nullptr;
    if (m_shown || !window) return;
    const std::shared_ptr<Frames> frames = m_frames;
    m_connections << connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [frames] {
            if (frames->showing == 0 && frames->item && frames->item->isVisible()) frames->showing = frames->swapped + 1;
        },
        Qt::DirectConnection);
    // Counted on the render thread before the main thread hears of the swap.
    m_connections << connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++frames->swapped; }, Qt::DirectConnection);
    m_connections << connect(window, &QQuickWindow::frameSwapped, this, &ViewOnScreen::frameSwapped);
}

void ViewOnScreen::frameSwapped()
{
    const quint64 showing = m_frames->showing;
    if (m_shown || showing == 0 || m_frames->swapped < showing) return;
    m_shown = true;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    emit shown();
}
