/*
 * Turns course copy, the romaji switch, romaji exceptions, style and colour into one rich-text
 * string for QML. Every setter goes through assign, which ignores an unchanged value, emits
 * inputChanged and rebuilds at once. rebuild emits richTextChanged only when the new markup
 * differs, so an input change that yields the same text stays silent.
 */
#include "MixedTextContent.h"

#include "MixedText.h"
#include "Theme.h"

template <class T>
void MixedTextContent::assign(T& field, const T& value)
{
    if (field == value) return;
    field = value;
    emit inputChanged();
    rebuild();
}

void MixedTextContent::setCopy(const QString& copy)
{
    assign(m_copy, copy);
}

void MixedTextContent::setShowRomaji(bool showRomaji)
{
    assign(m_showRomaji, showRomaji);
}

void MixedTextContent::setRomajiExceptions(const QVariantMap& exceptions)
{
    assign(m_romajiExceptions, exceptions);
}

void MixedTextContent::setMixed(bool mixed)
{
    assign(m_mixed, mixed);
}

void MixedTextContent::setStyle(TextStyles::Style style)
{
    assign(m_style, style);
}

void MixedTextContent::setColor(const QColor& color)
{
    assign(m_color, color);
}

void MixedTextContent::rebuild()
{
    Romaji::Exceptions exceptions;
    // QML hands the exceptions over as a variant map, so each value is read back with toString
    // before MixedText sees it.
    for (auto it = m_romajiExceptions.cbegin(); it != m_romajiExceptions.cend(); ++it)
        exceptions.insert(it.key(), it.value().toString());
    MixedText::Attributed text = MixedText::attributed(m_copy, m_showRomaji, exceptions);
    std::optional<QColor> romajiColor;
    if (m_mixed) {
        // Romaji under the primary ink steps back to graphite; any other colour it shares.
        if (m_color == Theme::ink()) romajiColor = Theme::graphite();
        // The spacing is measured against the base size of the current style, which is why a style
        // change rebuilds the text.
        MixedText::spaceJapaneseRuns(text, TextStyles::baseSize(MixedText::nsTextStyle(m_style)));
    }
    const QString rich = MixedText::richText(text, romajiColor);
    if (rich == m_richText) return;
    m_richText = rich;
    emit richTextChanged();
}
