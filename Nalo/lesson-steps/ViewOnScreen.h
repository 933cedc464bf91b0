#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QQuickItem;
class QQuickWindow;

// Tells when an item first comes on screen: the first frame its window puts on screen
// whose scene held the item visible. A view is made well before that on a program's
// first start, while the graphics driver compiles its shaders for the window's first
// frames; what the view starts "when it shows" counts from here. An item without a
// window, or in one that draws nothing, never shows.
class ViewOnScreen : public QObject {
    Q_OBJECT
public:
    explicit ViewOnScreen(QQuickItem* item, QObject* parent = nullptr);
    ~ViewOnScreen() override;

    bool isShown() const { return m_shown; }

signals:
    // Once, on the main thread.
    void shown();

private:
    struct Frames;
    void watchWindow();
    void frameSwapped();

    QPointer<QQuickItem> m_item;
    bool m_shown = false;
    // Shared with the window's render thread, which may outlast this object by a frame.
    std::shared_ptr<Frames> m_frames;
    QList<QMetaObject::Connection> m_connections;
};
