#pragma once
#include <QCoreApplication>

// Network replies and worker results come back through the Qt event loop, which needs
// an application object; made once for the whole test program.
inline void ensureTestApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "NaloSpeechTests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// For fixtures whose members need the application: list it as a base before them.
struct WithTestApplication {
    WithTestApplication() { ensureTestApplication(); }
};
