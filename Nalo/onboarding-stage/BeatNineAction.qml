import QtQuick
import QtQuick.Templates as T
import Nalo

// The face of the hear-yourself beat's Keep and Share: a symbol and a word on a white
// capsule on the stage (`mac`), bare text in the column; the whole frame takes clicks.
T.AbstractButton {
    id: action

    property bool mac: true
    // A symbol name of the shell's map; none: the word alone.
    property string symbol
    property real symbolSize: 12

    implicitWidth: row.implicitWidth + (mac ? 28 : 0)
    implicitHeight: Math.max(28, row.implicitHeight)
    focusPolicy: Qt.NoFocus
    Accessible.name: text

    background: Rectangle {
        visible: action.mac
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.9)
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.08)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: action.symbol !== ""
                text: Symbols.glyph(action.symbol)
                font.family: Symbols.family
                font.pixelSize: action.symbolSize
                color: "#1D1D1F"
            }
            StageText {
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                base: action.mac ? 13 : 15
                weight: action.mac ? 500 : 600
            }
        }
    }
}
