/*
 * Creates and drops an OpenGL context on a thread when Qt Quick draws with OpenGL.
 */
#include "GraphicsWarmUp.h"

#include <QOpenGLContext>
#include <QQuickWindow>

GraphicsWarmUp::GraphicsWarmUp()
{
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return;
    m_thread = std::jthread([] {
        QOpenGLContext context;
        (void)context.create();
    });
}
