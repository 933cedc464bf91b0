#include "NaloApp.h"
#include "Tasks.h"

#include <QQmlExtensionPlugin>

#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

int main(int argc, char* argv[])
{
    const int status = NaloApp::run(argc, argv);
    // Work nobody waits for may still be stuck in a library: a proxy look-up held by a PAC
    // server that never answers holds Qt's proxy thread, which Qt's teardown at exit waits
    // for without end. The window is closed and everything saved by now: the program ends
    // without that teardown then.
    if (Tasks::detachedWorkRunning() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
