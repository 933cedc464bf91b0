#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DesktopSettings;
class QWindow;

// The desktop's accessibility settings in the window: its text scaling becomes the
// app's text scale (once: see textScale below), animations turned off become Reduce Motion, and high contrast
// becomes Reduce Transparency. They are set on `target`'s view environment (the
// window) when the element is made and again whenever the desktop changes them.
// Without a reading (no portal, no session bus) everything stays at its default.
class DesktopAccessibility : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("DesktopSettings.h")
    // The window (or item) whose environment gets the values.
    Q_PROPERTY(QObject* target READ target WRITE setTarget NOTIFY targetChanged)
    // Where the settings come from; the session's portal unless a test gives its own.
    Q_PROPERTY(DesktopSettings* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal textScale READ textScale NOTIFY valuesChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY valuesChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY valuesChanged)
public:
    // What the views are given.
    struct Values {
        qreal textScale = 1;
        bool reduceMotion = false;
        bool reduceTransparency = false;
        friend bool operator==(const Values&, const Values&) = default;
    };
    // The portal's settings, keyed by group, a space and key
    // ("org.gnome.desktop.interface text-scaling-factor").
    using PortalValues = QHash<QString, QVariant>;

    // The values for what the portal said; a setting it lacks, or one of the wrong type,
    // counts as the default. `windowScale` is what the platform already scales the window
    // by from the desktop's DPI (1 where it does not); `displayScale`, see textScale.
    static Values values(const PortalValues& portal, qreal windowScale = 1,
                         std::optional<qreal> displayScale = std::nullopt);
    // The portal's text factor within the desktop's own range, none when it gives none.
    static std::optional<qreal> textFactor(const PortalValues& portal);
    // The app's text scale for the portal's text factor in a window the platform already
    // scales by `windowScale`. A desktop under X11 writes its text size into Xft.dpi too
    // (96 × its whole-number display scale × the text factor), and the X11 platform turns
    // that DPI into the window's scale: the text size must reach the views once.
    // `displayScale` is the display's whole-number scale, found from the DPI when the window
    // was fresh (see displayScale below); none when the DPI did not hold the text size then
    // (no DPI from the desktop, a display's own, a DPI set by hand), and the factor comes on
    // top of the window's scale. The platform reads Xft.dpi at start only, so a text size changed while the
    // program runs leaves the window's scale at the old size: the views get what it lacks, and
    // the window's scale times theirs is the display's scale times the factor, where a fresh
    // start puts it. Where the window's scale still holds the factor on the same display's
    // scale, the views get 1; a window's scale that is another whole multiple of the factor
    // is a coincidence of the two sizes (2 × 100 % on a display of scale 1 after 200 %), not
    // a second reading of the display.
    static qreal textScale(qreal portalFactor, qreal windowScale, std::optional<qreal> displayScale = std::nullopt);
    // The display's whole-number scale when `dpiScale` holds the factor (within the
    // desktop's rounding of the DPI to whole dots), none when it does not. Only a DPI read
    // fresh (at start, or in another window or on another screen) says what the display is:
    // the platform does not read the DPI again when the text size changes, and a whole
    // multiple of a later factor is a coincidence.
    static std::optional<qreal> displayScale(qreal portalFactor, qreal dpiScale);
    // The scale the platform gives `window` from the desktop's DPI: its device pixel ratio
    // under X11, where Qt reads Xft.dpi; none elsewhere and without a window.
    static std::optional<qreal> windowScale(const QWindow* window);
    // The scale the desktop's DPI asks of `window` (Xft.dpi / 96 under X11): the window's
    // scale times what Qt leaves in the screen's logical DPI, as it scales no window below 1
    // (a text size of 50 % on a display of scale 1 writes Xft.dpi 48); none where
    // windowScale is none.
    static std::optional<qreal> dpiScale(const QWindow* window);
    static QString portalKey(const QString& group, const QString& key);

    explicit DesktopAccessibility(QObject* parent = nullptr);

    QObject* target() const { return m_target; }
    void setTarget(QObject* target);
    DesktopSettings* source() const;
    void setSource(DesktopSettings* source);
    qreal textScale() const { return m_values.textScale; }
    bool reduceMotion() const { return m_values.reduceMotion; }
    bool reduceTransparency() const { return m_values.reduceTransparency; }

signals:
    void targetChanged();
    void sourceChanged();
    void valuesChanged();

private:
    void follow(DesktopSettings* source);
    void settingChanged(const QString& group, const QString& key, const QVariant& value);
    void apply();
    // The window is fresh again: the next reading finds the display's scale anew.
    void forgetDisplay();
    void watchWindow();
    QWindow* window() const;

    QPointer<QObject> m_target;
    QPointer<DesktopSettings> m_source;
    QMetaObject::Connection m_connection;
    // The target's window and its screen, whose DPI the window's scale follows.
    QList<QMetaObject::Connection> m_windowConnections;
    PortalValues m_portal;
    Values m_values;
    // The display's scale, found from the window's DPI scale when it was fresh; none when
    // that did not hold the desktop's text size.
    std::optional<qreal> m_displayScale;
    // The DPI scale the display's scale was found from; none until it is found (a window,
    // and the portal's text factor). Another one is fresh.
    std::optional<qreal> m_foundAt;
};
