import QtQuick
import QtQuick.Templates as T
import Nalo

// A plain button in the quiet ink, at least 44 tall ("Not now").
T.AbstractButton {
    id: button

    property string probe

    focusPolicy: Qt.NoFocus
    implicitWidth: label.implicitWidth + 16
    implicitHeight: Math.max(44, label.implicitHeight)
    opacity: down ? 0.6 : 1
    Accessible.name: text

    contentItem: Item {
        StageText {
            id: label
            anchors.centerIn: parent
            text: button.text
            base: 16
            color: "#4D4D52"
            wrapMode: Text.NoWrap
            probe: button.probe
        }
    }
}
