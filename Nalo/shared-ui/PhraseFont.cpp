/*
 * Sizes the phrase font by passing points, weight and scale to TextStyles.
 */
#include "PhraseFont.h"

#include "TextStyles.h"

QFont PhraseFont::font(qreal textScale) const
{
    return TextStyles::sizedFont(points, weight, textScale);
}
