#include "AppWindow.h"

#include "AppModel.h"

#include <QQmlApplicationEngine>
#include <QQuickGraphicsConfiguration>
#include <QQuickWindow>
#include <QSurfaceFormat>

#include <malloc.h>

namespace AppWindow {

QQuickWindow* show(QQmlApplicationEngine& engine, AppModel& model)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&model)}});
    // The window is drawn back to front, in two dimensions, with no clip that needs a
    // stencil: it has no use for a depth or stencil buffer, each as large as the window.
    // The format goes to the window as it is made; the renderer's choice must be made
    // before it first draws, which is after the window is first exposed.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    QSurfaceFormat::setDefaultFormat(format);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Nalo/model/AppWindow.qml")));
    const QList<QObject*> roots = engine.rootObjects();
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window) return nullptr;
    QQuickGraphicsConfiguration graphics = window->graphicsConfiguration();
    graphics.setDepthBufferFor2D(false);
    window->setGraphicsConfiguration(graphics);
    // Starting reads and builds much that it frees again (the course's files, the QML
    // types' data, the shaders the drawing driver compiles). Once the first frame is on
    // screen, the heaps give what they hold free back to the system instead of keeping it.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [] { ::malloc_trim(0); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return window;
}

}
