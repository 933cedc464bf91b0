#pragma once
#include "FontWeight.h"

#include <QFont>
#include <QString>
#include <QStringList>

// The faces the program draws with, pinned by family so that Japanese never comes
// out in Chinese glyph forms: Noto Sans CJK JP for Japanese, Inter for Latin text.
//
// Qt sets type in whole pixels. A size such as 13.5 points is therefore set at a
// whole multiple of it and drawn scaled down (`Fonts::Plan`); measuring uses the
// same plan, so what is measured is what is drawn.
namespace Fonts {

QString japaneseFamily();  // "Noto Sans CJK JP"
QString latinFamily();     // "Inter"
QString iconFamily();      // "Material Icons"

// How text of a size in points is set: a font of `pixelSize` whole pixels, scaled by `scale`.
struct Plan {
    int pixelSize = 1;
    qreal scale = 1;
};
Plan plan(qreal points);

// Noto Sans CJK JP has regular, medium and bold faces but no semibold: the semibold
// weights are drawn with its Bold face.
QFont::Weight japaneseWeight(FontWeight weight);
// Inter has every weight.
QFont::Weight latinWeight(FontWeight weight);

// Japanese text, at a whole pixel size.
QFont japanese(int pixelSize, FontWeight weight);
// Latin text (Inter, then Noto Sans CJK JP for what Inter lacks), at a whole pixel size.
QFont latin(int pixelSize, FontWeight weight);

}
