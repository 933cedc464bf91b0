#pragma once
#include <QObject>
#include <QString>
#include <QPointF>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The program's pictures (place photographs, speaker portraits), found by name: a
// file "<name>.jpg" or "<name>.png" in the asset folder. A name without a file is no
// error: the views then show their plain fallbacks.
class ImageAssets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The picture of this name, absent when there is none.
    static std::optional<QUrl> find(const QString& name);
    static bool contains(const QString& name) { return find(name).has_value(); }
    // The name itself when its picture exists, else empty: a place's picture is shown
    // only once its file is among the program's images.
    static QString picture(const QString& name) { return contains(name) ? name : QString(); }

    // Where pictures are looked for, in order: the application's resources under
    // ":/qt/qml/Nalo/images" unless changed (tests point it at their own folder).
    static QStringList folders();
    static void setFolders(const QStringList& folders);

    // For views: the picture's address, empty when there is none.
    Q_INVOKABLE QUrl source(const QString& name) const { return find(name).value_or(QUrl()); }
    // The width to decode the picture at when it is shown `shownWidth` device pixels
    // wide: its own width halved as long as the half still covers what is shown (so a
    // small frame holds a small copy, and a resize seldom asks for another); 0 (its
    // own size) when the picture or the shown width is unknown.
    Q_INVOKABLE int decodeWidth(const QString& name, double shownWidth) const;
    // The address of place photograph `name` drawn to a `width` × `height` frame (points,
    // `scale` pixels each) around its focus point, with the corners (top left, top
    // right, bottom right, bottom left) rounded by `radii` and the colour at
    // `saturation`; empty when there is no such picture or the frame is empty. The QML
    // engine of this instance is given the image provider that draws such addresses.
    Q_INVOKABLE QUrl photoSource(const QString& name, double width, double height, double aspect,
                                 const QVariantList& radii, double saturation, double scale) const;
    // The point of a place photograph that stays in view: its place's cover or wide
    // focus, the middle for any other picture.
    static QPointF focus(const QString& name);
    // The portrait asset of a speaker, empty when there is none.
    Q_INVOKABLE QString portraitName(const QString& speaker) const;
};
