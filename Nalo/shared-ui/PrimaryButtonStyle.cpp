/*
 * Holds the primary button's inputs and derives its geometry and font from them. Each setter
 * ignores an unchanged value and emits changed, except offeredWidth, which has its own signal.
 * setFitted and setOfferedWidth read sideInset before writing and emit sideInsetChanged only when
 * it moved. Bindings on the inset therefore do not re-evaluate on every step of a width that
 * settles.
 */
#include "PrimaryButtonStyle.h"

#include "TextStyles.h"
#include "Theme.h"

#include <algorithm>

void PrimaryButtonStyle::setHeight(qreal height)
{
    if (m_height == height) return;
    m_height = height;
    emit changed();
}

void PrimaryButtonStyle::setShadow(bool shadow)
{
    if (m_shadow == shadow) return;
    m_shadow = shadow;
    emit changed();
}

void PrimaryButtonStyle::setFitted(bool fitted)
{
    if (m_fitted == fitted) return;
    const qreal inset = sideInset();
    m_fitted = fitted;
    emit changed();
    if (sideInset() != inset) emit sideInsetChanged();
}

void PrimaryButtonStyle::setPressed(bool pressed)
{
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    emit changed();
}

void PrimaryButtonStyle::setTextScale(qreal textScale)
{
    if (m_textScale == textScale) return;
    m_textScale = textScale;
    emit changed();
}

void PrimaryButtonStyle::setOfferedWidth(qreal width)
{
    if (m_offeredWidth == width) return;
    const qreal inset = sideInset();
    m_offeredWidth = width;
    emit offeredWidthChanged();
    if (sideInset() != inset) emit sideInsetChanged();
}

qreal PrimaryButtonStyle::sideInset() const
{
    // If maximumWidth is 340, an offered 400 gives 30 on each side, and any narrower offer gives
    // 0.
    return std::max<qreal>(0, (m_offeredWidth - maximumWidth()) / 2);
}

qreal PrimaryButtonStyle::minimumWidth() const
{
    return Theme::controlMinimumWidth(m_fitted);
}

qreal PrimaryButtonStyle::maximumWidth() const
{
    return Theme::controlMaximumWidth(m_fitted);
}

QFont PrimaryButtonStyle::labelFont() const
{
    // The scale is capped, so a larger accessibility size still draws the label at the third
    // accessibility size.
    return TextStyles::font(TextStyles::Body, 600, std::min(m_textScale, TextStyles::accessibility3()));
}
