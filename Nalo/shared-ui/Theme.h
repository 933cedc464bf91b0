#pragma once
#include <QColor>
#include <QLocale>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <limits>

// The program's palette: every screen draws with these, with white, black and
// opacities of them. Built once on first use, in sRGB.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor softInk READ softInk CONSTANT)
    Q_PROPERTY(QColor faintInk READ faintInk CONSTANT)
    Q_PROPERTY(QColor graphite READ graphite CONSTANT)
    Q_PROPERTY(QColor pewter READ pewter CONSTANT)
    Q_PROPERTY(QColor mist READ mist CONSTANT)
    Q_PROPERTY(QColor cloud READ cloud CONSTANT)
    Q_PROPERTY(QColor rule READ rule CONSTANT)
    Q_PROPERTY(QColor slate READ slate CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentWash READ accentWash CONSTANT)
    Q_PROPERTY(QColor porcelain READ porcelain CONSTANT)
    Q_PROPERTY(QColor edge READ edge CONSTANT)
    Q_PROPERTY(QColor shadowInk READ shadowInk CONSTANT)
    Q_PROPERTY(QColor panelQuiet READ panelQuiet CONSTANT)
    Q_PROPERTY(QString englishTypesetting READ englishTypesettingName CONSTANT)
public:
    using QObject::QObject;

    static QColor ink();       // primary text and glyphs
    static QColor softInk();   // secondary text; the default quiet ink
    static QColor faintInk();  // tertiary text
    static QColor graphite();  // darker secondary text
    static QColor pewter();
    static QColor mist();  // light fills
    static QColor cloud();
    static QColor rule();  // tracks, rings, waiting waveform bars
    static QColor slate();
    static QColor accent();  // the window's tint, marked words, played bars
    static QColor accentWash();
    static QColor porcelain();
    static QColor edge();        // hairline borders of light panels (8 % opaque)
    static QColor shadowInk();   // only ever drawn at low opacity
    static QColor panelQuiet();  // the quiet ink of the lesson screen's side panel

    // The typesetting language of the whole window.
    static const QLocale& englishTypesetting();
    static QString englishTypesettingName() { return QStringLiteral("en"); }

    // The frame rule of wide controls: fitted controls are at least 100 wide with no
    // maximum; the others at most 340 wide with no minimum.
    Q_INVOKABLE static qreal controlMinimumWidth(bool fitted) { return fitted ? 100 : 0; }
    Q_INVOKABLE static qreal controlMaximumWidth(bool fitted)
    {
        return fitted ? std::numeric_limits<qreal>::infinity() : 340;
    }
};
