/*
 * Picks the pill label's font and untinted colour; a positive size takes rounded Latin semibold
 * and ignores the text scale.
 */
#include "PillButtonStyle.h"

#include "Fonts.h"
#include "TextStyles.h"
#include "Theme.h"

#include <cmath>

QFont PillButtonStyle::labelFont() const
{
    if (size() > 0) return Fonts::latin(int(std::round(size())), FontWeight::semibold);
    return TextStyles::font(small() ? TextStyles::Footnote : TextStyles::Subheadline, 600, textScale());
}

QColor PillButtonStyle::untinted() const
{
    return active() ? Theme::accent() : Theme::ink();
}
