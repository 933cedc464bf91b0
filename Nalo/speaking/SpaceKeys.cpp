/*
 * Feeds Space key events from the content's window to a SpaceToTalk and keeps the keyboard focus
 * on the content, publishing readiness to the content's view environment. setContent wires the
 * content's signals and puts an event filter on its window; eventFilter turns key events into
 * handleSpace phases and watches for taps. Focus loss, resizes, window activation, sheets closing,
 * new tokens and clicks all go through reclaimFocus, which starts reclaimRun tasks. m_pending
 * counts runs still going, and spaceReady holds while the content is focused or any run is
 * pending.
 */
#include "SpaceKeys.h"

#include "Tasks.h"
#include "ViewEnvironment.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QStyleHints>

#include <algorithm>
#include <chrono>

namespace {

// QObject::inherits matches class names along the meta-object chain, so any subclass of these two
// counts as a text input.
bool isTextInput(const QQuickItem* item)
{
    // TextField and TextArea are built on these two and keep their Space.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

}

SpaceKeys::SpaceKeys(QObject* parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Going inactive lets go of a held Space, since its release may never reach this window.
        if (state != Qt::ApplicationActive && m_space) m_space->interrupt();
    });
}

SpaceKeys::~SpaceKeys()
{
    // The filter sits on the window, which can outlive this object.
    if (m_window) m_window->removeEventFilter(this);
}

void SpaceKeys::setSpace(SpaceToTalk* space)
{
    if (m_space == space) return;
    m_space = space;
    emit spaceChanged();
}

void SpaceKeys::setContent(QQuickItem* content)
{
    if (m_content == content) return;
    for (const auto& connection : std::as_const(m_contentConnections))
        disconnect(connection);
    m_contentConnections.clear();
    m_content = content;
    if (content) {
        m_contentConnections = {
            connect(content, &QQuickItem::activeFocusChanged, this, &SpaceKeys::focusChanged),
            connect(content, &QQuickItem::widthChanged, this, [this] { reclaimFocus(Trigger::resized); }),
            connect(content, &QQuickItem::heightChanged, this, [this] { reclaimFocus(Trigger::resized); }),
            connect(content, &QQuickItem::windowChanged, this, &SpaceKeys::attachWindow),
        };
    }
    // Taken from the new content so that focusChanged reports only real changes from here on.
    m_wasFocused = focused();
    attachWindow(content ? content->window() : nullptr);
    emit contentChanged();
    // Covers a content set after componentComplete; publishReady runs even when appear already
    // ran, so the new content's environment learns the current state.
    appear();
    publishReady();
}

void SpaceKeys::setToken(const QVariant& token)
{
    if (m_token == token) return;
    m_token = token;
    emit tokenChanged();
    // Before the first appearance, appear's own reclaim covers the new item.
    if (m_appeared) reclaimFocus(Trigger::token);
}

void SpaceKeys::setSheetOrMenuOpen(bool open)
{
    if (m_sheetOrMenuOpen == open) return;
    m_sheetOrMenuOpen = open;
    emit sheetOrMenuOpenChanged();
    if (open) {
        if (m_space) m_space->interrupt();
    } else if (m_window && m_window->isActive()) {
        // On closing, focus comes back only if the window still has the keyboard.
        reclaimFocus(Trigger::becameKey);
    }
}

void SpaceKeys::setFullKeyboardAccess(const QVariant& value)
{
    if (m_fullKeyboardAccess == value) return;
    m_fullKeyboardAccess = value;
    emit fullKeyboardAccessChanged();
}

void SpaceKeys::componentComplete()
{
    m_complete = true;
    appear();
}

void SpaceKeys::appear()
{
    // Needs both the completed component and a content: whichever arrives last triggers the single
    // first reclaim.
    if (m_appeared || !m_complete || !m_content) return;
    // first keeps the count from going up twice, since m_pending starts at 1 for this run, and
    // zeroes it when no run starts.
    reclaimFocus(Trigger::appear, true);
    m_appeared = true;
    publishReady();
}

void SpaceKeys::attachWindow(QQuickWindow* window)
{
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    for (const auto& connection : std::as_const(m_windowConnections))
        disconnect(connection);
    m_windowConnections.clear();
    m_window = window;
    if (!window) return;
    window->installEventFilter(this);
    // Activation changes decide both reclaiming and letting go of a held Space.
    m_windowConnections.append(connect(window, &QWindow::activeChanged, this, &SpaceKeys::windowActiveChanged));
}

void SpaceKeys::windowActiveChanged()
{
    if (m_window && m_window->isActive() && !m_sheetOrMenuOpen)
        reclaimFocus(Trigger::becameKey);
    else if (m_space)
        m_space->interrupt();
}

void SpaceKeys::focusChanged()
{
    const bool now = focused();
    // Several signals can report the same focus state; only a change acts.
    if (now == m_wasFocused) return;
    m_wasFocused = now;
    emit focusedChanged();
    if (!now) {
        // The held take is cancelled before reclaiming, even if focus comes back at once.
        if (m_space) m_space->interrupt();
        reclaimFocus(Trigger::focusLost);
    }
    publishReady();
}

bool SpaceKeys::keysAreOurs() const
{
    if (!m_window || !m_content) return false;
    const QQuickItem* item = m_window->activeFocusItem();
    if (!item || isTextInput(item)) return false;
    return item == m_content || m_content->isAncestorOf(item);
}

bool SpaceKeys::textInputHasFocus() const
{
    return m_window && isTextInput(m_window->activeFocusItem());
}

bool SpaceKeys::keyboardAccessOn() const
{
    // The desktop has no full keyboard access setting to read: off unless overridden.
    return m_fullKeyboardAccess.isValid() && m_fullKeyboardAccess.toBool();
}

bool SpaceKeys::handleSpace(KeyPhase phase, std::optional<Instant> wentUp)
{
    if (!m_space) return false;
    switch (phase) {
    case KeyPhase::down:
        return m_space->press();
    case KeyPhase::repeat:
        return m_space->repeat();
    case KeyPhase::up:
        return m_space->keyUp(wentUp);
    }
    // Unreachable for the listed phases; a value outside them passes the key on.
    return false;
}

bool SpaceKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Only the attached window's events are looked at; all others pass through.
    if (watched != m_window) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A sheet or a menu up has the keyboard, whatever item still holds the focus.
        if (key->key() != Qt::Key_Space || m_sheetOrMenuOpen || !keysAreOurs()) return false;
        if (event->type() == QEvent::KeyPress) {
            // A press that pairs with the release held back is the key still held; a
            // new press after a real release lets that release count first.
            if (m_repeats.pairsWithPress(key->timestamp())) return handleSpace(KeyPhase::repeat);
            // An auto-repeated press without a held-back release still means the key is held.
            return handleSpace(key->isAutoRepeat() ? KeyPhase::repeat : KeyPhase::down);
        }
        // A held key arrives as auto-repeated release and press pairs: such a release
        // is never the key going up.
        if (key->isAutoRepeat()) return m_space && m_space->repeat();
        // With nothing held or swallowed, no repeat pair can follow, so the release goes straight
        // to keyUp.
        if (!m_space || !m_space->repeat()) return handleSpace(KeyPhase::up);
        // Held: the key is up only if no press of the same moment follows; the take
        // still ends at the moment the key went up.
        m_repeats.holdRelease(m_space->scheduler(), key->timestamp(),
                              [this](Instant arrived) { handleSpace(KeyPhase::up, arrived); });
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Each press forgets the previous tap; only presses inside the content start one.
        m_tapStart.reset();
        if (m_content && m_content->contains(m_content->mapFromScene(mouse->scenePosition())))
            m_tapStart = mouse->scenePosition();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // Only watched, never grabbed: the content's own buttons get the click as usual.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto start = std::exchange(m_tapStart, std::nullopt);
        // Example: with a drag distance of 10, a release 3 right and 4 down (7) is a click and
        // reclaims focus; 6 and 5 (11) is a drag and does not.
        if (start
            && (mouse->scenePosition() - *start).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            reclaimFocus(Trigger::click);
        return false;
    }
    default:
        return false;
    }
}

void SpaceKeys::reclaimFocus(Trigger trigger, bool first)
{
    // New items and clicks give back the budget of reclaims after focus loss.
    if (trigger == Trigger::token || trigger == Trigger::click) m_reclaimed = 0;
    bool made = false;
    // A sheet or a menu keeps the keyboard: taking it back would pull focus out of it.
    if (!focused() && !textInputHasFocus() && !m_sheetOrMenuOpen) {
        const bool keyboardAccess = keyboardAccessOn();
        switch (trigger) {
        case Trigger::appear:
        case Trigger::token:
        case Trigger::click:
            made = true;
            break;
        case Trigger::focusLost:
            // Example: three losses in a row each reclaim; the fourth does not until a click or a
            // new token sets m_reclaimed back to 0.
            if (m_reclaimed < 3 && !keyboardAccess) {
                ++m_reclaimed;
                made = true;
            }
            break;
        case Trigger::resized:
        case Trigger::becameKey:
            made = !keyboardAccess;
            break;
        }
    }
    if (made) {
        // A first run is already counted by the initial m_pending of 1.
        if (!first) setPending(m_pending + 1);
        // Falls back to the monotonic scheduler when no space is set.
        Scheduler& scheduler = m_space ? m_space->scheduler() : Scheduler::monotonic();
        startTask(scheduler, reclaimRun(this, scheduler));
    } else if (first) {
        // No run for the first appearance: drop the count of 1 it started with.
        setPending(0);
    }
}

Async<> SpaceKeys::reclaimRun(QPointer<SpaceKeys> self, Scheduler& scheduler)
{
    using namespace std::chrono_literals;
    // Five attempts, cumulatively at about 0, 50, 150, 300 and 500 ms from the start.
    static constexpr std::chrono::milliseconds delays[] = {0ms, 50ms, 100ms, 150ms, 200ms};
    for (const auto delay : delays) {
        if (!self) co_return;
        // Already focused: this attempt neither waits nor forces focus, and the loop goes on to
        // the next delay.
        if (self->focused()) continue;
        co_await scheduler.sleep(delay);
        if (!self) co_return;
        // A sheet that came up meanwhile keeps the keyboard it took.
        if (self->textInputHasFocus() || self->m_sheetOrMenuOpen) break;
        if (self->m_content) self->m_content->forceActiveFocus();
    }
    // Each run gives back its count; clamped so the count never goes below 0.
    self->setPending(std::max<qint64>(0, self->m_pending - 1));
}

void SpaceKeys::setPending(qint64 pending)
{
    if (m_pending == pending) return;
    m_pending = pending;
    publishReady();
}

void SpaceKeys::publishReady()
{
    // The environment is told on every call, even unchanged; the signal fires only on a change.
    const bool ready = spaceReady();
    if (m_content) ViewEnvironment::of(m_content)->setSpaceReady(ready);
    if (ready == m_wasReady) return;
    m_wasReady = ready;
    emit spaceReadyChanged();
}
