import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// A rounded card surface behind its content, as large as the content: a faint contact
// shadow, a soft shadow that grows with `lift` (none at 0), and a hairline border.
Item {
    id: root

    property real radius: 16
    property color fill: "white"
    // How far the card floats.
    property real lift: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        visible: false
    }
    DropShadow {
        id: contact
        anchors.fill: surface
        source: surface
        color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.04)
        radius: 2
        samples: 5
        verticalOffset: 2
        transparentBorder: true
        visible: root.lift <= 0
    }
    DropShadow {
        anchors.fill: surface
        source: contact
        color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.13 * root.lift)
        radius: 16 * root.lift
        samples: 1 + 2 * Math.ceil(radius)
        verticalOffset: 14 * root.lift
        transparentBorder: true
        visible: root.lift > 0
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.07)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
