import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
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

    // A white capsule lifted by a faint shadow.
    background: Item {
        visible: action.mac
        Rectangle {
            id: capsule
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.9)
            visible: false
        }
        DropShadow {
            anchors.fill: capsule
            source: capsule
            color: Qt.rgba(0, 0, 0, 0.08)
            radius: 1
            samples: 3
            verticalOffset: 1
            transparentBorder: true
        }
        Rectangle {
            anchors.fill: parent
            radius: capsule.radius
            color: capsule.color
        }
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
