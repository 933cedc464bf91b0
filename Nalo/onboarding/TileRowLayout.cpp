#include "TileRowLayout.h"

#include "JapaneseText.h"

void TileRowLayout::setText(const QString& text)
{
    if (m_text == text) return;
    m_text = text;
    m_words = JapaneseText::wordTexts(text);
    relayout();
}

void TileRowLayout::setStyleField(double& field, double value)
{
    if (field == value) return;
    field = value;
    relayout();
}

void TileRowLayout::relayout()
{
    // Until a style is given there is nothing to fit into.
    m_row = m_style.fontSize > 0 ? OnboardingTileRow::layout(m_text, m_style, m_scale) : OnboardingTileRow{};
    emit changed();
}
