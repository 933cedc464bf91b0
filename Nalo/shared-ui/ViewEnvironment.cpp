/*
 * Keeps at most one environment object per item or window, as its direct child, holding optional
 * values. A getter takes the owner's own value, else the nearest ancestor item's that was set,
 * else the window's, else a default. A setter or reset stores the value and emits changed() here
 * and on every attached object among the descendants, so bindings below reread. Each object also
 * watches its owner's window and every ancestor's parentChanged, rewiring and notifying when the
 * chain above moves.
 */
#include "ViewEnvironment.h"

#include "LayoutProbe.h"
#include "RevealFrameStore.h"
#include "Theme.h"

#include <QQuickItem>
#include <QQuickWindow>

// Wires up watching at once, as the owner is already the parent; an object owned by a window
// rather than an item watches nothing.
ViewEnvironment::ViewEnvironment(QObject* owner) : QObject(owner)
{
    watchAncestors();
}

// QML's attached-property hook always creates, so merely reading `ViewEnvironment.x` on an item
// attaches an object there that sets nothing and inherits every value.
ViewEnvironment* ViewEnvironment::qmlAttachedProperties(QObject* object)
{
    return of(object, true);
}

// Only direct children are searched, so a descendant's object is never taken for this one's. With
// create false, lookups never add objects; a null object gives null.
ViewEnvironment* ViewEnvironment::of(QObject* object, bool create)
{
    if (!object) return nullptr;
    if (auto* found = object->findChild<ViewEnvironment*>(QString(), Qt::FindDirectChildrenOnly)) return found;
    return create ? new ViewEnvironment(object) : nullptr;
}

// Old connections are dropped first, so a call after a move does not double them. windowChanged is
// watched only on the owner, whose window resolve consults; parentChanged is watched on the owner
// and every ancestor, because a reparent anywhere above changes the chain resolve walks.
void ViewEnvironment::watchAncestors()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_ancestors))
        disconnect(connection);
    m_ancestors.clear();
    auto* item = qobject_cast<QQuickItem*>(parent());
    if (!item) return;
    m_ancestors.append(connect(item, &QQuickItem::windowChanged, this, &ViewEnvironment::changed));
    for (QQuickItem* above = item; above; above = above->parentItem())
        m_ancestors.append(connect(above, &QQuickItem::parentChanged, this, &ViewEnvironment::moved));
}

// Rebuilds the watch list, since the ancestors after a move differ from those connected, then
// tells bindings here to reread.
void ViewEnvironment::moved()
{
    // Every object attached below listens to the same ancestors, so each tells only itself.
    watchAncestors();
    emit changed();
}

// Takes the value as a pointer to a member of Values, so one walk serves every property. Attached
// objects with nothing set are skipped, so an empty attach never hides an ancestor. Example: the
// window sets textScale 1.3 and a screen 1.65; a label inside reads 1.65, and after the screen's
// reset it reads 1.3.
template <typename T>
T ViewEnvironment::resolve(std::optional<T> Values::*member, const T& fallback) const
{
    if (const auto& own = m_values.*member) return *own;
    QObject* owner = parent();
    auto* item = qobject_cast<QQuickItem*>(owner);
    // An object owned by a window sees only its own values and the fallback.
    if (!item) return fallback;
    for (QQuickItem* above = item->parentItem(); above; above = above->parentItem())
        if (const ViewEnvironment* env = of(above, false); env && (env->m_values.*member))
            return *(env->m_values.*member);
    // window() is null while the item is in no window, and of() then returns null, so window
    // values are unseen until it joins one; windowChanged reports that moment.
    if (const ViewEnvironment* env = of(item->window(), false); env && (env->m_values.*member))
        return *(env->m_values.*member);
    return fallback;
}

// Comparing first means setting an equal value, or resetting an unset one, sends nothing. A reset
// stores an empty optional, so resolve falls through to the ancestors.
template <typename T>
void ViewEnvironment::assign(std::optional<T> Values::*member, std::optional<T> value)
{
    if (m_values.*member == value) return;
    m_values.*member = std::move(value);
    propagate();
}

namespace {

// Recurses through the whole subtree, emitting on every descendant that already has an object,
// whatever each of them sets itself.
void tellBelow(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems()) {
        if (ViewEnvironment* env = ViewEnvironment::of(child, false)) emit env->changed();
        tellBelow(child);
    }
}

}

// A window's children are not items, so for a window-owned object the walk starts at its content
// item; any other owner notifies only itself.
void ViewEnvironment::propagate()
{
    emit changed();
    if (auto* item = qobject_cast<QQuickItem*>(parent()))
        tellBelow(item);
    else if (auto* window = qobject_cast<QQuickWindow*>(parent()))
        tellBelow(window->contentItem());
}

bool ViewEnvironment::showRomaji() const
{
    return resolve(&Values::showRomaji, true);
}
void ViewEnvironment::setShowRomaji(bool value)
{
    assign(&Values::showRomaji, std::optional(value));
}
void ViewEnvironment::resetShowRomaji()
{
    assign(&Values::showRomaji, std::optional<bool>());
}

Romaji::Exceptions ViewEnvironment::romajiExceptions() const
{
    return resolve(&Values::romajiExceptions, Romaji::Exceptions());
}
void ViewEnvironment::setRomajiExceptions(const Romaji::Exceptions& value)
{
    assign(&Values::romajiExceptions, std::optional(value));
}
QVariantMap ViewEnvironment::romajiExceptionMap() const
{
    QVariantMap map;
    const Romaji::Exceptions exceptions = romajiExceptions();
    for (auto it = exceptions.cbegin(); it != exceptions.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}
// Each value passes through toString(), so a non-string becomes its string form or empty.
// Assigning an empty map still sets an override that hides the ancestors' exceptions, unlike
// reset, which inherits them.
void ViewEnvironment::setRomajiExceptionMap(const QVariantMap& value)
{
    Romaji::Exceptions exceptions;
    for (auto it = value.cbegin(); it != value.cend(); ++it)
        exceptions.insert(it.key(), it.value().toString());
    setRomajiExceptions(exceptions);
}
void ViewEnvironment::resetRomajiExceptions()
{
    assign(&Values::romajiExceptions, std::optional<Romaji::Exceptions>());
}

qreal ViewEnvironment::rubyMargin() const
{
    return resolve(&Values::rubyMargin, qreal(16));
}
void ViewEnvironment::setRubyMargin(qreal value)
{
    assign(&Values::rubyMargin, std::optional(value));
}
void ViewEnvironment::resetRubyMargin()
{
    assign(&Values::rubyMargin, std::optional<qreal>());
}

// The fallback is read from Theme on every call.
QColor ViewEnvironment::quietInk() const
{
    return resolve(&Values::quietInk, Theme::softInk());
}
void ViewEnvironment::setQuietInk(const QColor& value)
{
    assign(&Values::quietInk, std::optional(value));
}
void ViewEnvironment::resetQuietInk()
{
    assign(&Values::quietInk, std::optional<QColor>());
}

qreal ViewEnvironment::stageScale() const
{
    return resolve(&Values::stageScale, qreal(1));
}
void ViewEnvironment::setStageScale(qreal value)
{
    assign(&Values::stageScale, std::optional(value));
}
void ViewEnvironment::resetStageScale()
{
    assign(&Values::stageScale, std::optional<qreal>());
}
qreal ViewEnvironment::stageBottomInset() const
{
    return resolve(&Values::stageBottomInset, qreal(0));
}
void ViewEnvironment::setStageBottomInset(qreal value)
{
    assign(&Values::stageBottomInset, std::optional(value));
}
void ViewEnvironment::resetStageBottomInset()
{
    assign(&Values::stageBottomInset, std::optional<qreal>());
}

qreal ViewEnvironment::drawScale() const
{
    return resolve(&Values::drawScale, qreal(1));
}
void ViewEnvironment::setDrawScale(qreal value)
{
    assign(&Values::drawScale, std::optional(value));
}
void ViewEnvironment::resetDrawScale()
{
    assign(&Values::drawScale, std::optional<qreal>());
}

qreal ViewEnvironment::textScale() const
{
    return resolve(&Values::textScale, qreal(1));
}
void ViewEnvironment::setTextScale(qreal value)
{
    assign(&Values::textScale, std::optional(value));
}
void ViewEnvironment::resetTextScale()
{
    assign(&Values::textScale, std::optional<qreal>());
}

bool ViewEnvironment::reduceMotion() const
{
    return resolve(&Values::reduceMotion, false);
}
void ViewEnvironment::setReduceMotion(bool value)
{
    assign(&Values::reduceMotion, std::optional(value));
}
void ViewEnvironment::resetReduceMotion()
{
    assign(&Values::reduceMotion, std::optional<bool>());
}

bool ViewEnvironment::reduceTransparency() const
{
    return resolve(&Values::reduceTransparency, false);
}
void ViewEnvironment::setReduceTransparency(bool value)
{
    assign(&Values::reduceTransparency, std::optional(value));
}
void ViewEnvironment::resetReduceTransparency()
{
    assign(&Values::reduceTransparency, std::optional<bool>());
}

bool ViewEnvironment::spaceReady() const
{
    return resolve(&Values::spaceReady, true);
}
void ViewEnvironment::setSpaceReady(bool value)
{
    assign(&Values::spaceReady, std::optional(value));
}
void ViewEnvironment::resetSpaceReady()
{
    assign(&Values::spaceReady, std::optional<bool>());
}

bool ViewEnvironment::compactLesson() const
{
    return resolve(&Values::compactLesson, false);
}
void ViewEnvironment::setCompactLesson(bool value)
{
    assign(&Values::compactLesson, std::optional(value));
}
void ViewEnvironment::resetCompactLesson()
{
    assign(&Values::compactLesson, std::optional<bool>());
}

// Held as QPointer, so a destroyed probe reads as null; a null value set on a descendant still
// counts as set and hides an ancestor's probe.
LayoutProbe* ViewEnvironment::layoutProbe() const
{
    return resolve(&Values::layoutProbe, QPointer<LayoutProbe>()).data();
}
void ViewEnvironment::setLayoutProbe(LayoutProbe* value)
{
    assign(&Values::layoutProbe, std::optional(QPointer<LayoutProbe>(value)));
}
void ViewEnvironment::resetLayoutProbe()
{
    assign(&Values::layoutProbe, std::optional<QPointer<LayoutProbe>>());
}

RevealFrameStore* ViewEnvironment::revealFrameStore() const
{
    return resolve(&Values::revealFrameStore, QPointer<RevealFrameStore>()).data();
}
void ViewEnvironment::setRevealFrameStore(RevealFrameStore* value)
{
    assign(&Values::revealFrameStore, std::optional(QPointer<RevealFrameStore>(value)));
}
void ViewEnvironment::resetRevealFrameStore()
{
    assign(&Values::revealFrameStore, std::optional<QPointer<RevealFrameStore>>());
}
