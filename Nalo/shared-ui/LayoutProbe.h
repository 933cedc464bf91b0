#pragma once
#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A parent that wants to know where named pieces of its content ended up installs a
// probe (`ViewEnvironment.layoutProbe`); marked views below it report their frames in
// window coordinates, on the main thread, during layout.
class LayoutProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

signals:
    void report(const QString& name, const QRectF& rect);
};
