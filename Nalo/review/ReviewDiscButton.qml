import QtQuick
import QtQuick.Templates as T
import Nalo

// A symbol in a 34-point square, on the button disc or bare; the accent while active.
T.AbstractButton {
    id: control

    property string symbol
    property real glyphSize: 13
    property bool active: false
    property bool disc: true

    focusPolicy: Qt.NoFocus
    implicitWidth: 34
    implicitHeight: 34

    background: Rectangle {
        radius: 17
        color: control.disc ? "#E8EBF0" : "transparent"
    }
    contentItem: Text {
        text: Symbols.glyph(control.symbol)
        font.family: Symbols.family
        font.pixelSize: control.glyphSize * 1.4
        color: control.active ? Theme.accent : control.disc ? Theme.ink : Theme.softInk
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
}
