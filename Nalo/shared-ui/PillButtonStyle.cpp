#include "PillButtonStyle.h"

#include "Fonts.h"
#include "ButtonSymbol.h"
#include "Symbols.h"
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
    if (m_tint.isValid()) return m_tint;
    return m_active ? Theme::accent() : Theme::ink();
}

void PillButtonStyle::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol) return;
    m_symbol = symbol;
    emit changed();
}

void PillButtonStyle::setTint(const QColor& tint)
{
    if (m_tint == tint) return;
    m_tint = tint;
    emit changed();
}

QString PillButtonStyle::glyph() const
{
    return m_symbol.isEmpty() ? QString() : Symbols::glyph(m_symbol);
}

QFont PillButtonStyle::symbolFont() const
{
    return ButtonSymbol::font(labelFont());
}

qreal PillButtonStyle::symbolSpacing() const
{
    return ButtonSymbol::spacing(labelFont());
}
