/*
 * Gives the icon font family and maps symbol names to single characters in that font.
 */
#include "Symbols.h"

#include "Fonts.h"

#include <QHash>

QString Symbols::family()
{
    return Fonts::iconFamily();
}

QString Symbols::glyph(const QString& name)
{
    // Code points of the Material Icons font.
    static const QHash<QString, char16_t> glyphs{
        {QStringLiteral("waveform"), 0xe1b8},                      // graphic_eq
        {QStringLiteral("bubble.left"), 0xe0cb},                   // chat_bubble_outline
        {QStringLiteral("bubble.left.and.bubble.right"), 0xe0bf},  // forum
        {QStringLiteral("rectangle.on.rectangle"), 0xe14d},        // content_copy
        {QStringLiteral("exclamationmark.circle"), 0xe001},        // error_outline
        {QStringLiteral("cup.and.saucer"), 0xe541},                // local_cafe
        {QStringLiteral("mic.slash"), 0xe02b},                     // mic_off
        {QStringLiteral("arrow.up.forward"), 0xe89e},              // open_in_new
        {QStringLiteral("chevron.left"), 0xe5cb},                  // chevron_left
        {QStringLiteral("checkmark"), 0xe5ca},                     // check
    };
    const auto it = glyphs.constFind(name);
    // An unknown name gives an empty string, so the view draws nothing instead of a wrong icon. A
    // known one becomes a one-character string.
    return it == glyphs.constEnd() ? QString() : QString(QChar(*it));
}
