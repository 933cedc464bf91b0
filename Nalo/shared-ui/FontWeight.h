#pragma once
#include <QtGlobal>

// The named weights text is drawn in; a weight on the 100-900 scale falls into one.
enum class FontWeight { regular, medium, semibold, bold };

// Up to 450 regular, up to 550 medium, up to 650 semibold, bold above.
inline FontWeight fontWeight(qreal weight)
{
    if (weight <= 450) return FontWeight::regular;
    if (weight <= 550) return FontWeight::medium;
    if (weight <= 650) return FontWeight::semibold;
    return FontWeight::bold;
}
