import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Nalo

// A round 44-point button showing one symbol, accent while active.
T.AbstractButton {
    id: control

    property string symbol
    property string label
    property bool active: false
    property font glyph: TextStyles.font(TextStyles.Body, 600, ViewEnvironment.textScale)

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    Accessible.name: label
    objectName: "round." + label

    background: Item {
        DropShadow {
            anchors.fill: disc
            source: disc
            color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.14)
            radius: 4
            verticalOffset: 2
            transparentBorder: true
        }
        Rectangle {
            id: disc
            anchors.fill: parent
            radius: width / 2
            color: "white"
            border.width: 0.5
            border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.08)
        }
    }
    contentItem: Text {
        text: Symbols.glyph(control.symbol)
        font.family: Symbols.family
        font.pixelSize: Math.round(control.glyph.pixelSize * 1.2)
        color: control.active ? Theme.accent : Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
    ProbeMark { name: "round." + control.label }
}
