import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// The neutral person drawing of an avatar without portrait or initial: a head over
// shoulders cut by the circle, in the square of the smaller side, centred.
Item {
    id: root

    readonly property real side: Math.min(width, height)

    Item {
        id: drawing
        width: root.side
        height: root.side
        anchors.centerIn: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: drawing.width
                height: drawing.height
                radius: width / 2
            }
        }

        Rectangle {
            // The head: 0.38 across, centred at (0.5, 0.39).
            width: 0.38 * root.side
            height: width
            radius: width / 2
            x: 0.5 * root.side - width / 2
            y: 0.39 * root.side - height / 2
            color: Theme.faintInk
        }
        Rectangle {
            // The shoulders: an ellipse 0.78 wide and 0.62 high centred at (0.5, 0.99).
            width: 0.78 * root.side
            height: width
            radius: width / 2
            x: 0.5 * root.side - width / 2
            y: 0.99 * root.side - height / 2
            color: Theme.faintInk
            transform: Scale {
                origin.x: width / 2
                origin.y: height / 2
                yScale: 0.62 / 0.78
            }
        }
    }
}
