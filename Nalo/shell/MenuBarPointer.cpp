/*
 * Filters mouse presses on the menu bar's window so that moving between titles and clicking them
 * switch menus as desktop bars do. setBar follows the bar's window and installs the filter there.
 * came opens a hovered title's menu by invoking its triggered signal while another menu shows, and
 * remembers that title. eventFilter then decides for each left press over a title whether to take
 * it, and takes its release with it.
 */
#include "MenuBarPointer.h"

#include <QMouseEvent>

#include <algorithm>
#include <utility>

MenuBarPointer::~MenuBarPointer()
{
    // The window may already be gone, in which case the pointer is null.
    if (m_window) m_window->removeEventFilter(this);
}

void MenuBarPointer::setBar(QQuickItem* bar)
{
    if (m_bar == bar) return;
    disconnect(m_windowConnection);
    m_bar = bar;
    // The filter moves with the bar whenever it lands in another window.
    if (bar) m_windowConnection = connect(bar, &QQuickItem::windowChanged, this, &MenuBarPointer::attachWindow);
    attachWindow(bar ? bar->window() : nullptr);
    emit barChanged();
}

void MenuBarPointer::attachWindow(QQuickWindow* window)
{
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    // Ahead of the items: an open menu would take the press only to close itself.
    if (window) window->installEventFilter(this);
}

QList<QQuickItem*> MenuBarPointer::titles() const
{
    QList<QQuickItem*> found;
    if (!m_bar) return found;
    // Titles come from the bar's count and itemAt; an index that gives no item is skipped.
    const int count = m_bar->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* title = nullptr;
        QMetaObject::invokeMethod(m_bar, "itemAt", Q_RETURN_ARG(QQuickItem*, title), Q_ARG(int, i));
        if (title) found.append(title);
    }
    return found;
}

bool MenuBarPointer::menuShows(QQuickItem* title)
{
    const auto* menu = qvariant_cast<QObject*>(title->property("menu"));
    return menu && menu->property("visible").toBool();
}

bool MenuBarPointer::anyMenuShows() const
{
    const QList<QQuickItem*> all = titles();
    return std::any_of(all.begin(), all.end(), &MenuBarPointer::menuShows);
}

QQuickItem* MenuBarPointer::titleAt(QPointF scenePosition) const
{
    for (QQuickItem* title : titles())
        if (title->isVisible() && title->isEnabled() && title->contains(title->mapFromScene(scenePosition)))
            return title;
    return nullptr;
}

void MenuBarPointer::came(QQuickItem* title)
{
    // Nothing happens when this title's menu already shows or no menu shows, so hovering alone
    // opens none.
    if (!title || menuShows(title) || !anyMenuShows()) return;
    m_shownByPointer = title;
    // As a click on the title: the bar closes the menu that shows and opens this one.
    QMetaObject::invokeMethod(title, "triggered");
}

bool MenuBarPointer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window) return false;
    // Only the release of a taken press is swallowed, and only once.
    if (event->type() == QEvent::MouseButtonRelease) return std::exchange(m_takeRelease, false);
    if (event->type() != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The hover mark lasts only until this press.
    const QPointer<QQuickItem> shownByPointer = std::exchange(m_shownByPointer, nullptr);
    m_takeRelease = false;
    QQuickItem* title = mouse->button() == Qt::LeftButton ? titleAt(mouse->scenePosition()) : nullptr;
    if (!title) return false;
    // If its menu shows, a pointer-opened menu keeps the press so it stays, and a click-opened one
    // lets it through so the bar closes it. If another menu shows, this title opens its own and
    // the press is taken. If none shows, the bar handles it.
    if (menuShows(title)) {
        // Its menu came with the pointer, a moment before this click: it stays.
        if (title != shownByPointer) return false;
    } else if (anyMenuShows()) {
        QMetaObject::invokeMethod(title, "triggered");
    } else {
        return false;
    }
    m_takeRelease = true;
    return true;
}
