import QtQuick
import Nalo

// A rounded card surface behind its content, as large as the content: the fill with a
// faint contact shadow, a soft shadow that grows with `lift` (none at 0), and a
// hairline border.
Item {
    id: root

    property real radius: 16
    property color fill: "white"
    // How far the card floats.
    property real lift: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    SoftShadow {
        anchors.fill: parent
        visible: root.lift > 0
        cornerRadius: root.radius
        color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.13 * root.lift)
        blur: 16 * root.lift
        samples: 1 + 2 * Math.ceil(16 * root.lift)
        verticalOffset: 14 * root.lift
    }
    SoftShadow {
        anchors.fill: parent
        cornerRadius: root.radius
        color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.04)
        blur: 2
        samples: 5
        verticalOffset: 2
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        border.width: 0.5
        border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.07)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
