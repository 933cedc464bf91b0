/*
 * Filters Space key events on the control and consumes every one of them. A fresh press arms
 * m_down, and a release is held back by KeyRepeatPairs before activated is emitted.
 */
#include "KeyActivation.h"

#include <QKeyEvent>

#include <utility>

KeyActivation::~KeyActivation()
{
    if (m_control) m_control->removeEventFilter(this);
}

void KeyActivation::setControl(QQuickItem* control)
{
    if (m_control == control) return;
    if (m_control) m_control->removeEventFilter(this);
    m_control = control;
    // A press begun on the previous control must not activate the new one.
    m_down = false;
    if (control) control->installEventFilter(this);
    emit controlChanged();
}

bool KeyActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control) return false;
    if (event->type() == QEvent::FocusOut) {
        // The release goes to the item that has the keyboard now: this press is over.
        m_down = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space) return false;
    if (event->type() == QEvent::KeyPress) {
        // A press that pairs with the held-back release is a repeat of a still-held key, so it
        // does not arm.
        if (!m_repeats.pairsWithPress(key->timestamp()) && !key->isAutoRepeat()) m_down = true;
        return true;
    }
    if (key->isAutoRepeat() || !m_down) return true;
    m_repeats.holdRelease(*m_scheduler, key->timestamp(), [this](Instant) {
        // The press may have ended during the wait (focus lost, control changed), and then nothing
        // is emitted.
        if (!std::exchange(m_down, false)) return;
        emit activated();
    });
    return true;
}
