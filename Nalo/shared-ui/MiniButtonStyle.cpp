#include "MiniButtonStyle.h"

#include "TextStyles.h"
#include "Theme.h"

void MiniButtonStyle::setPressed(bool pressed)
{
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    emit changed();
}

void MiniButtonStyle::setTextScale(qreal textScale)
{
    if (m_textScale == textScale) return;
    m_textScale = textScale;
    emit changed();
}

QFont MiniButtonStyle::labelFont() const
{
    return TextStyles::font(TextStyles::Subheadline, 600, m_textScale);
}

QColor MiniButtonStyle::foreground() const
{
    return Theme::ink();
}

QColor MiniButtonStyle::fill() const
{
    return Theme::mist();
}
