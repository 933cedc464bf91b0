# Precompiled headers. Much of a translation unit's compile time here is reading the Qt,
# standard library and GoogleTest headers again. Each set below is compiled once, in a
# small object library of its own (a host), and every target of that kind reuses it
# (REUSE_FROM). The compiler only takes a header precompiled with the same macros, so a
# host links the libraries whose usage requirements its users have; -Winvalid-pch says
# when it could not use one (the file then reads the headers as usual).
#
# Only headers from outside the project go in: a change to one of ours would otherwise
# rebuild every file, and a source still includes what it uses.
set(nalo_pch_core
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QJsonValue> <QList> <QMap> <QObject> <QPointer> <QSet> <QString>
  <QStringList> <QStringView> <QTemporaryDir> <QUrl> <QUuid> <QVariant> <QtGlobal>
  <algorithm> <array> <chrono> <cmath> <expected> <functional> <limits> <memory> <optional>
  <span> <utility> <variant> <vector>)
# The application's sources, and the C++ that qmlcachegen makes of its QML files.
set(nalo_pch_quick ${nalo_pch_core}
  <QColor> <QFont> <QGuiApplication> <QPainter> <QPointF> <QQmlComponent> <QQmlContext>
  <QQmlEngine> <QQuickItem> <QQuickWindow> <QRectF> <QSizeF> <QtQml/qqmlregistration.h>
  <QtQml/qqmlprivate.h> <QtQml/qjsvalue.h> <QtQml/qjsprimitivevalue.h>)
set(nalo_pch_core_test ${nalo_pch_core} <gtest/gtest.h> <gmock/gmock.h>)
set(nalo_pch_quick_test ${nalo_pch_quick} <gtest/gtest.h> <gmock/gmock.h>)

# The NaloKit libraries and their tests, and the application library (whose usage
# requirements come from NaloSpeech and Qt Quick), the program and its tests.
set(nalo_pch_core_libraries Qt6::Core)
set(nalo_pch_core_test_libraries Qt6::Core NaloTestSupport GTest::gtest GTest::gmock)
set(nalo_pch_quick_libraries NaloSpeech Qt6::Core Qt6::Network Qt6::Gui Qt6::Qml Qt6::Quick
  Qt6::QuickControls2 Qt6::DBus PkgConfig::PULSE PkgConfig::SODIUM)
set(nalo_pch_quick_test_libraries ${nalo_pch_quick_libraries} NaloTestSupport GTest::gtest GTest::gmock)

set(nalo_pch_stub ${CMAKE_BINARY_DIR}/nalo_pch_stub.cpp)
file(CONFIGURE OUTPUT ${nalo_pch_stub} CONTENT "// Host of precompiled headers\n")
foreach(kind core core_test quick quick_test)
  add_library(nalo_pch_${kind} OBJECT ${nalo_pch_stub})
  set_target_properties(nalo_pch_${kind} PROPERTIES AUTOMOC OFF)
  target_link_libraries(nalo_pch_${kind} PRIVATE ${nalo_pch_${kind}_libraries})
  target_precompile_headers(nalo_pch_${kind} PRIVATE ${nalo_pch_${kind}})
endforeach()

# Makes `target` use the precompiled headers of `kind` (core, core_test, quick, quick_test).
# OWN: a target whose macros differ from its kind's host precompiles the set itself.
function(nalo_use_precompiled_headers target kind)
  cmake_parse_arguments(ARG "OWN" "" "" ${ARGN})
  if(ARG_OWN)
    target_precompile_headers(${target} PRIVATE ${nalo_pch_${kind}})
  else()
    target_precompile_headers(${target} REUSE_FROM nalo_pch_${kind})
  endif()
endfunction()
