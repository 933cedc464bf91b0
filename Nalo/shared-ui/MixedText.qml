import QtQuick
import Nalo

// English course copy quoting Japanese between asterisks, in a text style, weight and
// colour: one wrapped paragraph, Japanese unbroken within words and set in the
// Japanese face, its romaji in parentheses while romaji show.
Text {
    id: root

    // The copy, with Japanese markup between asterisks.
    property string string
    property int style: TextStyles.Body
    // A weight on the 100-900 scale; below 0 the style's own.
    property real weight: -1
    // Letter spacing in points (negative: tighter).
    property real tracking: 0

    color: Theme.ink
    font: TextStyles.tracked(TextStyles.font(style, weight, ViewEnvironment.textScale), tracking)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    text: content.richText

    MixedTextContent {
        id: content
        copy: root.string
        showRomaji: root.ViewEnvironment.showRomaji
        romajiExceptions: root.ViewEnvironment.romajiExceptions
        mixed: true
        style: root.style
        color: root.color
    }
}
