import QtQuick
import Nalo

// Course copy quoting Japanese between asterisks, in whatever font and colour the
// caller gives it: Japanese unbroken within words and set in the Japanese face, its
// romaji in parentheses while romaji show.
Text {
    id: root

    // The copy, with Japanese markup between asterisks.
    property string copy

    textFormat: Text.RichText
    wrapMode: Text.Wrap
    text: content.richText

    MixedTextContent {
        id: content
        copy: root.copy
        showRomaji: root.ViewEnvironment.showRomaji
        romajiExceptions: root.ViewEnvironment.romajiExceptions
        mixed: false
    }
}
