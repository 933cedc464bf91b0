/*
 * Turns the desktop portal's settings into a text scale, Reduce Motion and Reduce Transparency on
 * a target's view environment. A DesktopSettings source fills a flat hash: follow copies what it
 * already knows, and settingChanged adds each later value. Every change of source, setting,
 * target, window, screen or DPI ends in apply. apply recomputes the values and sets them on the
 * environment. It finds the display's whole-number scale once per fresh DPI reading, so the text
 * factor already inside an X11 window's scale is not applied twice.
 */
#include "DesktopAccessibility.h"

#include "DesktopSettings.h"
#include "ViewEnvironment.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString a11yGroup = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");

// Only finite numbers of a numeric type count: a string, a bool or NaN gives none.
std::optional<double> number(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const double read = value.toDouble();
        if (std::isfinite(read)) return read;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> flag(const QVariant& value)
{
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

}

QString DesktopAccessibility::portalKey(const QString& group, const QString& key)
{
    return group + u' ' + key;
}

std::optional<qreal> DesktopAccessibility::displayScale(qreal portalFactor, qreal dpiScale)
{
    if (!(dpiScale > 0) || !(portalFactor > 0)) return std::nullopt;
    // The desktop rounds the DPI it writes to whole dots: a factor of 1.1 becomes 105.
    const qreal multiple = dpiScale / portalFactor;
    // Example: 1.1 on a display of scale 1 writes 105 dots, a DPI scale of 1.09375; divided by 1.1
    // that is about 0.994, within 0.03 of 1, so the display's scale is 1.
    if (multiple > 0.97 && std::abs(multiple - std::round(multiple)) < 0.03) return std::round(multiple);
    return std::nullopt;
}

qreal DesktopAccessibility::textScale(qreal portalFactor, qreal windowScale, std::optional<qreal> displayScale)
{
    // Without a display scale no text size sits in the window's scale, so the whole factor
    // applies.
    if (!(windowScale > 0) || !(portalFactor > 0) || !displayScale) return portalFactor;
    // Example: started at 150 % on a display of scale 1, the window's scale is 1.5 and
    // displayScale(1.5, 1.5) is 1, matching, so the views get 1.
    if (DesktopAccessibility::displayScale(portalFactor, windowScale) == displayScale) return 1;
    // Example: moved later to 200 % with the window's scale still 1.5, this gives 1 × 2 / 1.5 ≈
    // 1.33, and 1.5 × 1.33 is the fresh start's 2.
    return *displayScale * portalFactor / windowScale;
}

std::optional<qreal> DesktopAccessibility::windowScale(const QWindow* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    return window->devicePixelRatio();
}

std::optional<qreal> DesktopAccessibility::dpiScale(const QWindow* window)
{
    const std::optional<qreal> scale = windowScale(window);
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!scale || !screen) return scale;
    // Example: at 50 % on a display of scale 1, a ratio of 1 and a logical DPI of 48 give 0.5.
    return *scale * screen->logicalDotsPerInch() / 96;
}

std::optional<qreal> DesktopAccessibility::textFactor(const PortalValues& portal)
{
    // The desktop's own slider runs from 0.5 to 3.
    const auto factor = number(portal.value(portalKey(interfaceGroup, QStringLiteral("text-scaling-factor"))));
    // A missing, non-numeric, zero or negative factor gives none, and the text scale stays 1.
    if (!factor || !(*factor > 0)) return std::nullopt;
    return std::clamp(*factor, 0.5, 3.0);
}

DesktopAccessibility::Values DesktopAccessibility::values(const PortalValues& portal, qreal windowScale,
                                                          std::optional<qreal> displayScale)
{
    const auto read = [&](const QString& group, const char* key) {
        return portal.value(portalKey(group, QLatin1String(key)));
    };
    Values values;
    if (const auto factor = textFactor(portal)) values.textScale = textScale(*factor, windowScale, displayScale);
    // The portal's own keys say 1 for "reduced" / "higher"; any other number is no preference.
    values.reduceMotion = number(read(appearanceGroup, "reduced-motion")) == 1.0
                          || flag(read(interfaceGroup, "enable-animations")) == false;
    // An empty optional never equals a value, so a missing or wrongly typed key never turns either
    // switch on.
    values.reduceTransparency = number(read(appearanceGroup, "contrast")) == 1.0
                                || flag(read(a11yGroup, "high-contrast")) == true;
    return values;
}

DesktopAccessibility::DesktopAccessibility(QObject* parent) : QObject(parent)
{
    // The session's reader unless a test gives its own first, once the element's
    // properties are set; the portal's answer arrives later.
    QTimer::singleShot(0, this, [this] {
        if (!m_source) follow(&DesktopSettings::session());
    });
}

void DesktopAccessibility::setTarget(QObject* target)
{
    if (m_target == target) return;
    // The old target's environment returns to its defaults before another target takes over.
    if (ViewEnvironment* old = ViewEnvironment::of(m_target, false)) {
        old->resetTextScale();
        old->resetReduceMotion();
        old->resetReduceTransparency();
    }
    m_target = target;
    // A new target may sit in another window, so the display is found again.
    forgetDisplay();
    watchWindow();
    apply();
    emit targetChanged();
}

DesktopSettings* DesktopAccessibility::source() const
{
    return m_source;
}

void DesktopAccessibility::setSource(DesktopSettings* source)
{
    if (m_source == source || !source) return;
    follow(source);
}

void DesktopAccessibility::follow(DesktopSettings* source)
{
    disconnect(m_connection);
    m_source = source;
    m_portal.clear();
    forgetDisplay();
    const auto& known = source->known();
    // Seeded from what the source already reported, so a shared reader started earlier gives its
    // values at once.
    for (auto it = known.cbegin(); it != known.cend(); ++it)
        m_portal.insert(portalKey(it.key().first, it.key().second), it.value());
    // Connected before start, so values that start reports at once are not missed.
    m_connection = connect(source, &DesktopSettings::settingChanged, this, &DesktopAccessibility::settingChanged);
    emit sourceChanged();
    apply();
    source->start();
}

void DesktopAccessibility::settingChanged(const QString& group, const QString& key, const QVariant& value)
{
    m_portal.insert(portalKey(group, key), value);
    apply();
}

QWindow* DesktopAccessibility::window() const
{
    // The target may be a window or an item in one; anything else has no window and so no X11
    // scale.
    if (auto* window = qobject_cast<QWindow*>(m_target)) return window;
    if (auto* item = qobject_cast<QQuickItem*>(m_target)) return item->window();
    return nullptr;
}

void DesktopAccessibility::watchWindow()
{
    for (const auto& connection : std::as_const(m_windowConnections))
        disconnect(connection);
    m_windowConnections.clear();
    // An item moved to another window has a fresh DPI, so the display is found anew and the
    // watches move with it.
    if (auto* item = qobject_cast<QQuickItem*>(m_target.data()))
        m_windowConnections << connect(item, &QQuickItem::windowChanged, this, [this] {
            forgetDisplay();
            watchWindow();
            apply();
        });
    QWindow* window = this->window();
    if (!window) return;
    // The window's scale follows its screen's DPI: moved to another screen, or the
    // desktop's DPI changed while the program runs.
    m_windowConnections << connect(window, &QWindow::screenChanged, this, [this] {
        // On another screen the DPI watch moves there; apply finds the display anew only if the
        // DPI scale differs from m_foundAt.
        watchWindow();
        apply();
    });
    if (QScreen* screen = window->screen())
        m_windowConnections << connect(screen, &QScreen::logicalDotsPerInchChanged, this, &DesktopAccessibility::apply);
}

void DesktopAccessibility::forgetDisplay()
{
    m_foundAt.reset();
    m_displayScale.reset();
}

void DesktopAccessibility::apply()
{
    // The display's scale is read from a fresh window's DPI only: a text size changed
    // since leaves the window's scale and DPI as they were.
    QWindow* window = this->window();
    const std::optional<qreal> scale = windowScale(window);
    const std::optional<qreal> dpi = dpiScale(window);
    const std::optional<qreal> factor = textFactor(m_portal);
    if (!scale || !dpi) {
        forgetDisplay();
    } else if (factor && m_foundAt != dpi) {
        // Example: started at 150 %, DPI scale 1.5 and display 1 are found; a later 200 % leaves
        // the DPI scale at 1.5, so nothing is found again.
        m_foundAt = dpi;
        m_displayScale = displayScale(*factor, *dpi);
    }
    const Values next = values(m_portal, scale.value_or(1), m_displayScale);
    // Set on every call, even when the values match, so a new target gets them at once.
    if (ViewEnvironment* env = ViewEnvironment::of(m_target)) {
        env->setTextScale(next.textScale);
        env->setReduceMotion(next.reduceMotion);
        env->setReduceTransparency(next.reduceTransparency);
    }
    if (next == m_values) return;
    m_values = next;
    emit valuesChanged();
}
