#pragma once
#include "RevealFrameStore.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ItemFrameWatcher;

// What the reveal registry's marks share: the item they are declared in, the store
// found above it, and a call whenever the item's frame may have changed. A mark
// registers nothing while there is no store; when its item leaves the tree or is
// destroyed, or the store changes, its entries leave the store.
class RevealMark : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
public:
    explicit RevealMark(QObject* parent = nullptr);
    ~RevealMark() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickItem* item() const;
    RevealFrameStore* store() const { return m_store; }

protected:
    // The item's frame changed (the store is set and the item is in the tree).
    virtual void place(RevealFrameStore& store) = 0;
    // The item left: take this mark's entries out of the store.
    virtual void remove(RevealFrameStore& store) = 0;
    // Asks for `place` after the current batch of changes.
    void schedule();

private:
    void update();

    QPointer<RevealFrameStore> m_store;
    ItemFrameWatcher* m_watcher = nullptr;
    QMetaObject::Connection m_environment;
    bool m_placed = false;
    bool m_complete = false;
};
