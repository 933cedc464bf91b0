import QtQuick
import Nalo

// The round symbol at the top of a sheet.
Rectangle {
    property string symbol

    width: 56
    height: 56
    radius: 28
    color: Theme.mist
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: Symbols.glyph(parent.symbol)
        font.family: Symbols.family
        font.pixelSize: 26
        color: Theme.ink
        textFormat: Text.PlainText
    }
}
