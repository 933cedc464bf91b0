// The QML module of the program, linked statically: tests that load QML need it registered.
#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(NaloPlugin)
