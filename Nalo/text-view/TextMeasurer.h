#pragma once
#include "FontWeight.h"

#include <QList>
#include <QRectF>
#include <QString>

// A font as the Japanese layout asks for it: a size in points and a named weight.
// The measurer turns it into a real face.
struct MeasureFont {
    qreal size = 0;
    FontWeight weight = FontWeight::regular;

    friend bool operator==(const MeasureFont&, const MeasureFont&) = default;
};

// Extra advance after one Character of a text (its UTF-16 range), negative to pull
// the next Character in.
struct CharacterKern {
    qsizetype start = 0;
    qsizetype length = 0;
    qreal kern = 0;

    friend bool operator==(const CharacterKern&, const CharacterKern&) = default;
};

// Vertical measures of a font, in points.
struct FontExtent {
    qreal ascent = 0;
    qreal descent = 0;
    qreal leading = 0;
};

// Everything the Japanese layout needs to know about fonts. The program measures
// with the pinned fonts; tests give a measurer of fixed advances.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // The typographic width of the text set on one line, unrounded.
    virtual qreal width(const QString& text, const MeasureFont& font, const QList<CharacterKern>& kerns) = 0;
    virtual FontExtent extent(const MeasureFont& font) = 0;
    // The ink rectangle of every glyph of the text set on one line, each moved by
    // the glyph's position, in glyph order.
    virtual QList<QRectF> inkRects(const QString& text, const MeasureFont& font) = 0;
};
