#include "MiniButtonStyle.h"

#include "ButtonSymbol.h"
#include "Symbols.h"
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
    if (m_tint.isValid()) return m_tint;
    return Theme::ink();
}

QColor MiniButtonStyle::fill() const
{
    return Theme::mist();
}

void MiniButtonStyle::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol) return;
    m_symbol = symbol;
    emit changed();
}

void MiniButtonStyle::setTint(const QColor& tint)
{
    if (m_tint == tint) return;
    m_tint = tint;
    emit changed();
}

QString MiniButtonStyle::glyph() const
{
    return m_symbol.isEmpty() ? QString() : Symbols::glyph(m_symbol);
}

QFont MiniButtonStyle::symbolFont() const
{
    return ButtonSymbol::font(labelFont());
}

qreal MiniButtonStyle::symbolSpacing() const
{
    return ButtonSymbol::spacing(labelFont());
}
