import QtQuick
import QtQuick.Controls
import Nalo

// The stack's back control.
AbstractButton {
    id: control

    objectName: "toolbar.back"
    focusPolicy: Qt.NoFocus
    implicitWidth: 30
    implicitHeight: 30
    Accessible.name: "Back"
    Accessible.role: Accessible.Button

    contentItem: Text {
        text: Symbols.glyph("chevron.left")
        font.family: Symbols.family
        font.pixelSize: 24
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
    background: Rectangle {
        radius: 8
        color: control.down ? Qt.rgba(0, 0, 0, 0.1) : control.hovered ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
    }
}
