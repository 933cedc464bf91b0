#pragma once

class AppModel;
class QQmlApplicationEngine;
class QQuickWindow;

// The program's one window (AppWindow.qml), with the app model in its content.
namespace AppWindow {

// Opens the window in the engine; none when the window could not be made. The window
// has no depth or stencil buffer. Once the first frame is up, the heaps give back what
// starting freed.
QQuickWindow* show(QQmlApplicationEngine& engine, AppModel& model);

}
