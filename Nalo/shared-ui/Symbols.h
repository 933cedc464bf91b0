#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The one map from the symbol names the screens use to glyphs of the Material Icons
// font. A name without a glyph draws nothing.
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
public:
    using QObject::QObject;

    static QString family();
    Q_INVOKABLE static QString glyph(const QString& name);
};
