#pragma once
#include <thread>

// Loading the graphics driver is a large share of opening the first window: with a
// software renderer, over a hundred milliseconds of the dynamic loader's work. Made right
// after the application object, a warm-up makes a throwaway OpenGL context on a thread of
// its own, so the driver loads while the course and the window's QML do; the window's
// own context then finds it in place. Nothing is started when the scene graph draws
// with another graphics interface. Destroying it waits for the thread.
class GraphicsWarmUp {
public:
    GraphicsWarmUp();

private:
    std::jthread m_thread;
};
