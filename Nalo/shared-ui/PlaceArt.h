#pragma once
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the place views (PlaceFill, PlaceBackdrop) ask of the places, for QML. Places
// come as their raw names.
class PlaceArt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double wideAspect READ wideAspect CONSTANT)
    Q_PROPERTY(double coverAspect READ coverAspect CONSTANT)
public:
    using QObject::QObject;

    // The wide photograph the backdrop of a place shows: absent for no place, a place
    // without photograph, a missing picture, or with reduced transparency.
    static std::optional<QString> backdropPhotograph(const QString& place, bool reduceTransparency);

    double wideAspect() const;
    double coverAspect() const;
    // Empty when the backdrop shows the plain light backdrop.
    Q_INVOKABLE QString backdrop(const QString& place, bool reduceTransparency) const;
    Q_INVOKABLE QPointF wideFocus(const QString& place) const;
    Q_INVOKABLE double blurRadius(const QString& place) const;
    // Where a photograph of `aspect` lies to cover a w × h frame around `focus`.
    Q_INVOKABLE QRectF imageRect(double width, double height, double aspect, QPointF focus) const;
};
