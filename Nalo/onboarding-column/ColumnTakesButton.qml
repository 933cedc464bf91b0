import QtQuick
import QtQuick.Templates as T
import Nalo

// Keep or Share under the takes: a symbol and a word, no background, 44 tall.
T.AbstractButton {
    id: button

    property string symbol
    property real symbolSize: 12
    property string title
    property string hint
    property string probe

    focusPolicy: Qt.NoFocus
    implicitWidth: label.implicitWidth
    implicitHeight: Math.max(44, label.implicitHeight)
    opacity: down ? 0.6 : 1
    Accessible.name: title
    Accessible.description: hint

    contentItem: Item {
        Row {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Text {
                visible: button.symbol !== "" && text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: Symbols.glyph(button.symbol)
                font.family: Symbols.family
                font.pixelSize: button.symbolSize + 3
                color: "#1D1D1F"
            }
            StageText {
                anchors.verticalCenter: parent.verticalCenter
                text: button.title
                base: 15
                weight: 600
                wrapMode: Text.NoWrap
                probe: button.probe
            }
        }
    }
}
