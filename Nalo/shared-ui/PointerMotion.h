#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Whether the pointer has moved over the item's window since the item was made. Qt Quick
// hovers an item that appears under a resting pointer at its next frame, so a control
// shown by a key (a sheet opened by its shortcut) would light up where the pointer
// happens to rest; a hover highlight that also asks for `moved` shows only once the
// learner moves the pointer. Put beside the hover handlers as
//   PointerMotion { id: motion; item: control }  …  hover.hovered && motion.moved
class PointerMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool moved READ moved NOTIFY movedChanged)
public:
    using QObject::QObject;
    ~PointerMotion() override;

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    bool moved() const { return m_moved; }

signals:
    void itemChanged();
    void movedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachWindow(QQuickWindow* window);

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    bool m_moved = false;
};
