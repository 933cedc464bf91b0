/*
 * Maps the symbol names the screens use to single characters of the icon font, and names the font
 * they are drawn in. Both are static and reach QML through the singleton: `family` as a constant
 * property, and glyph() as an invokable lookup that returns a one-character string.
 */
#include "Symbols.h"

#include "Fonts.h"

#include <QHash>

// Forwards to Fonts::iconFamily() on each call; since the QML property is declared CONSTANT,
// bindings read it once and would not see a later change in that result.
QString Symbols::family()
{
    return Fonts::iconFamily();
}

// The table is a function-local static, built once on the first call (C++ makes that
// initialisation thread-safe) and shared by every later lookup.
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
        {QStringLiteral("play.fill"), 0xe037},                     // play_arrow
        {QStringLiteral("stop.fill"), 0xe047},                     // stop
        {QStringLiteral("trash"), 0xe872},                         // delete
        {QStringLiteral("speaker.wave.2.fill"), 0xe050},           // volume_up
        {QStringLiteral("pause.fill"), 0xe034},                    // pause
        {QStringLiteral("speaker.slash"), 0xe04f},                 // volume_off
        {QStringLiteral("xmark"), 0xe5cd},                         // close
        {QStringLiteral("character.bubble"), 0xe8e2},              // translate
        {QStringLiteral("eye.slash"), 0xe8f5},                     // visibility_off
        {QStringLiteral("cursorarrow.click"), 0xe323},             // mouse
        {QStringLiteral("text.bubble"), 0xe0b7},                   // chat
        {QStringLiteral("mic"), 0xe029},                           // mic
        {QStringLiteral("mic.fill"), 0xe029},                      // mic
        {QStringLiteral("ear"), 0xe023},                           // hearing
        {QStringLiteral("moon"), 0xe3a8},                          // brightness_3
        {QStringLiteral("wifi.slash"), 0xe648},                    // signal_wifi_off
        {QStringLiteral("speaker"), 0xe04e},                       // volume_mute
        {QStringLiteral("speaker.wave.2"), 0xe050},                // volume_up
        {QStringLiteral("mic.slash.fill"), 0xe02b},                // mic_off
        {QStringLiteral("arrow.left.arrow.right"), 0xe8d4},        // swap_horiz
        {QStringLiteral("square.and.arrow.up"), 0xe80d},           // share
        {QStringLiteral("translate"), 0xe8e2},                     // translate
        {QStringLiteral("chevron.down"), 0xe5cf},                  // expand_more
        {QStringLiteral("chevron.right"), 0xe5cc},                 // chevron_right
        {QStringLiteral("checkmark.circle.fill"), 0xe86c},         // check_circle
        {QStringLiteral("circle"), 0xe836},                        // radio_button_unchecked
        {QStringLiteral("tortoise"), 0xe068},                      // slow_motion_video
    };
    // constFind looks the name up without inserting it, and the match is exact and case-sensitive.
    // Some names share a code point, such as mic and mic.fill, or translate and character.bubble,
    // so they draw the same glyph.
    const auto it = glyphs.constFind(name);
    // Every value is a single UTF-16 unit, so QChar makes a one-character string; a name missing
    // from the table yields an empty QString.
    return it == glyphs.constEnd() ? QString() : QString(QChar(*it));
}
