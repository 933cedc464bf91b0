import QtQuick
import Nalo

// A filled ink circle with a white check mark.
Rectangle {
    id: root

    // Diameter.
    property real size: 20

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    color: Theme.ink
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: "\ue5ca"   // "check" in the icon font
        font.family: "Material Icons"
        font.pixelSize: Math.max(1, Math.round(root.size * 0.48))
        font.bold: true
        color: "white"
        textFormat: Text.PlainText
    }
}
