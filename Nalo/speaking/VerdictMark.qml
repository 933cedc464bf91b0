import QtQuick
import Nalo

// The mark before "Almost" (a half-filled circle) and "Not quite" (an ear on a light
// disc), drawn in the largest square that fits, at the top-leading corner.
Item {
    id: root

    // "almost" or "notQuite".
    property string kind: "almost"
    readonly property real side: Math.min(width, height)

    implicitWidth: 24
    implicitHeight: 24
    Accessible.ignored: true

    Item {
        width: root.side
        height: root.side
        visible: root.kind === "almost"
        Rectangle { anchors.fill: parent; radius: width / 2; color: "#FCFDFE" }
        Item {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.height / 2
            clip: true
            Rectangle {
                anchors.bottom: parent.bottom
                width: root.side
                height: root.side
                radius: width / 2
                color: Theme.ink
            }
        }
        Rectangle { anchors.fill: parent; radius: width / 2; color: "transparent"; border.width: 1.6; border.color: Theme.ink }
    }
    Rectangle {
        width: root.side
        height: root.side
        radius: width / 2
        visible: root.kind === "notQuite"
        color: "#E8EBF0"
        Text {
            anchors.centerIn: parent
            text: Symbols.glyph("ear")
            font.family: "Material Icons"
            font.pixelSize: Math.max(1, root.side / 2)
            color: Theme.ink
            textFormat: Text.PlainText
        }
    }
}
