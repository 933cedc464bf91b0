/*
 * Supplies the mini button's fill from the theme's mist colour.
 */
#include "MiniButtonStyle.h"

#include "Theme.h"

QColor MiniButtonStyle::fill() const
{
    return Theme::mist();
}
