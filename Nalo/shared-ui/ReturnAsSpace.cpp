/*
 * Turns Return and Enter on the watched control into Space. setControl moves the event filter from
 * the old control to the new one, and the destructor takes it off. eventFilter sends a matching
 * Space event to the control and swallows the original key.
 */
#include "ReturnAsSpace.h"

#include <QCoreApplication>
#include <QKeyEvent>

ReturnAsSpace::~ReturnAsSpace()
{
    if (m_control) m_control->removeEventFilter(this);
}

void ReturnAsSpace::setControl(QQuickItem* control)
{
    if (m_control == control) return;
    if (m_control) m_control->removeEventFilter(this);
    m_control = control;
    if (control) control->installEventFilter(this);
    emit controlChanged();
}

bool ReturnAsSpace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad modifier that Enter from the numeric keypad carries is cleared. Type, auto-repeat
    // and count are kept, and the timestamp is copied below, so press and release pair up as with
    // a real Space.
    QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
                    key->isAutoRepeat(), key->count());
    space.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(m_control, &space);
    // Not taken: the key goes on to the items around the control.
    key->setAccepted(space.isAccepted());
    // Returning true keeps the control from also handling the Return key itself, so it acts only
    // once.
    return true;
}
