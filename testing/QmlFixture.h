#pragma once
#include "TestApplication.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// The first item named `name` in the tree under `root`, visible or not.
inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

// An engine that sees the Nalo module, and QML made from source with it.
class QmlFixture {
public:
    QmlFixture()
    {
        ensureTestApplication();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // Creates the object of `source` (imports of QtQuick and Nalo added).
    template <typename T = QObject>
    T* create(const QByteArray& source)
    {
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Nalo\n" + source, QUrl(QStringLiteral("qrc:/QmlFixture.qml")));
        QObject* object = component.create();
        if (!object) qWarning("%s", qPrintable(component.errorString()));
        return qobject_cast<T*>(object);
    }

    // Lets queued work (frame reports, polish) run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<QQmlEngine> engine;
};
