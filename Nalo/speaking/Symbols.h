#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The glyphs of the icon font ("Material Icons") that stand for the symbols the
// speaking views name, by the symbol's name ("mic.fill", "wifi.slash"…).
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Empty for a name without a glyph.
    Q_INVOKABLE static QString glyph(const QString& name);
};
