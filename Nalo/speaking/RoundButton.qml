import QtQuick
import QtQuick.Templates as T
import Nalo

// A round 44-point button showing one symbol, accent while active.
T.AbstractButton {
    id: control

    property string symbol
    property string label
    property bool active: false
    property real glyphSize: 17

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    Accessible.name: label
    objectName: "round." + label

    background: Rectangle {
        radius: width / 2
        color: "white"
        border.width: 0.5
        border.color: Qt.rgba(0x14 / 255, 0x1E / 255, 0x32 / 255, 0.08)
    }
    contentItem: Text {
        text: Symbols.glyph(control.symbol)
        font.family: "Material Icons"
        font.pixelSize: control.glyphSize
        color: control.active ? Theme.accent : Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
    ProbeMark { name: "round." + control.label }
}
