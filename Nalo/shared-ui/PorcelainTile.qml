import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// A glazed porcelain tile holding any content (word tiles, avatars, drawings): a
// rounded face with three soft shadows, a glaze of light at its upper left, a hairline
// rim and a bevel. Without `corner` it is a circle (or, wider, a capsule).
Item {
    id: root

    // Height, and width unless `tileWidth` is given.
    property real size: 44
    // Corner radius; below 0 half of `size`.
    property real corner: -1
    // Width; below 0 `size`.
    property real tileWidth: -1
    // The tile's content, centred.
    default property alias content: holder.data

    readonly property real radius: corner >= 0 ? corner : size / 2
    readonly property color shadowTint: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.1)

    implicitWidth: tileWidth >= 0 ? tileWidth : size
    implicitHeight: size

    // 1. The face and its shadows, each shadow cast by what is below it.
    Rectangle {
        id: face
        anchors.fill: parent
        radius: root.radius
        color: Theme.porcelain
        visible: false
    }
    DropShadow {
        id: near
        anchors.fill: face
        source: face
        color: root.shadowTint
        radius: 0.5
        verticalOffset: 1
        transparentBorder: true
        visible: false
    }
    DropShadow {
        id: middle
        anchors.fill: face
        source: near
        color: root.shadowTint
        radius: 3
        samples: 7
        verticalOffset: 2
        transparentBorder: true
        visible: false
    }
    DropShadow {
        anchors.fill: face
        source: middle
        color: root.shadowTint
        radius: 7
        samples: 15
        verticalOffset: 6
        transparentBorder: true
    }

    // 2. The glaze: light from the upper left, fading out.
    RadialGradient {
        anchors.fill: parent
        horizontalOffset: -0.2 * width
        verticalOffset: -0.38 * height
        horizontalRadius: 0.6 * width
        verticalRadius: 0.6 * height
        source: face
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.95) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
    }

    // 3. The rim.
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.06)
    }

    // 4. The bevel: a one-point ring just inside, light at the top, shaded at the bottom.
    Rectangle {
        id: bevelLight
        anchors.fill: bevelRing
        gradient: Gradient {
            GradientStop { position: 0; color: "white" }
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.05) }
        }
        visible: false
    }
    Rectangle {
        id: bevelRing
        anchors.fill: parent
        anchors.margins: 0.5
        radius: Math.max(0, root.radius - 0.5)
        color: "transparent"
        border.width: 1
        border.color: "black"
        visible: false
    }
    OpacityMask {
        anchors.fill: bevelRing
        source: bevelLight
        maskSource: bevelRing
    }

    // 5. The content, centred.
    Item {
        id: holder
        x: (root.width - childrenRect.width) / 2 - childrenRect.x
        y: (root.height - childrenRect.height) / 2 - childrenRect.y
    }
}
