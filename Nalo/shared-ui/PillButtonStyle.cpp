#include "PillButtonStyle.h"

#include "Fonts.h"
#include "TextStyles.h"
#include "Theme.h"

#include <cmath>

void PillButtonStyle::setSmall(bool small)
{
    if (m_small == small) return;
    m_small = small;
    emit changed();
}

void PillButtonStyle::setActive(bool active)
{
    if (m_active == active) return;
    m_active = active;
    emit changed();
}

void PillButtonStyle::setSize(qreal size)
{
    if (m_size == size) return;
    m_size = size;
    emit changed();
}

void PillButtonStyle::setPressed(bool pressed)
{
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    emit changed();
}

void PillButtonStyle::setTextScale(qreal textScale)
{
    if (m_textScale == textScale) return;
    m_textScale = textScale;
    emit changed();
}

QFont PillButtonStyle::labelFont() const
{
    if (m_size > 0) return Fonts::latin(int(std::round(m_size)), FontWeight::semibold);
    return TextStyles::font(m_small ? TextStyles::Footnote : TextStyles::Subheadline, 600, m_textScale);
}

QColor PillButtonStyle::foreground() const
{
    return m_active ? Theme::accent() : Theme::ink();
}
