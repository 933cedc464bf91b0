#include "NaloApp.h"

#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

int main(int argc, char* argv[])
{
    return NaloApp::run(argc, argv);
}
