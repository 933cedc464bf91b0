#pragma once
#include "TextMeasurer.h"

#include <QFont>
#include <QHash>

// Measures with the pinned Japanese font through QTextLayout, with the design
// metrics that Qt Quick draws with, so that measured and drawn text agree.
class FontTextMeasurer : public TextMeasurer {
public:
    qreal width(const QString& text, const MeasureFont& font, const QList<CharacterKern>& kerns) override;
    FontExtent extent(const MeasureFont& font) override;
    QList<QRectF> inkRects(const QString& text, const MeasureFont& font) override;

private:
    QFont fontFor(int pixelSize, FontWeight weight);
    QHash<quint64, QFont> m_fonts;
};
