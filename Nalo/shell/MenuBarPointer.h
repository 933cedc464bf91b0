#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// The pointer between the menu bar's menus, as on desktop menu bars: while a menu shows,
// a title the pointer comes to shows its own menu instead, and one click on another
// title opens that title's menu (the toolkit's bar would only close the open one). A
// click on the title of a menu that a click opened closes it; one on the title whose
// menu the pointer's coming just showed leaves that menu open.
// Put on the bar as a property, and tell it when the pointer comes to a title:
//   readonly property MenuBarPointer menuPointer: MenuBarPointer { bar: theBar }
//   … HoverHandler { onHoveredChanged: if (hovered) theBar.menuPointer.came(title) }
class MenuBarPointer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* bar READ bar WRITE setBar NOTIFY barChanged)
public:
    using QObject::QObject;
    ~MenuBarPointer() override;

    QQuickItem* bar() const { return m_bar; }
    void setBar(QQuickItem* bar);

    // The pointer came to `title`: while another menu shows, this title's shows instead.
    Q_INVOKABLE void came(QQuickItem* title);

signals:
    void barChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QQuickItem*> titles() const;
    QQuickItem* titleAt(QPointF scenePosition) const;
    bool anyMenuShows() const;
    static bool menuShows(QQuickItem* title);
    void attachWindow(QQuickWindow* window);

    QPointer<QQuickItem> m_bar;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    // The title whose menu the pointer's coming showed, until the next press.
    QPointer<QQuickItem> m_shownByPointer;
    // A press taken here: its release is too.
    bool m_takeRelease = false;
};
