import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// The blue and white porcelain cup of coffee on its saucer, with a soft shadow under
// it, drawn from a 200 × 150 design box stretched to the item (give it 4 : 3 to keep
// its proportions).
//   detail   any scale the caller draws it at beyond the stage's (the cup's rest scale),
//            so that the cup is painted at the size it is shown at
Item {
    id: cup

    property real detail: 1

    readonly property real sx: width / 200
    readonly property real sy: height / 150

    implicitWidth: 200
    implicitHeight: 150
    Accessible.role: Accessible.Graphic
    Accessible.name: "A blue and white porcelain cup of coffee"

    // The shadow: a dark ellipse under the saucer, blurred.
    Item {
        id: shadowSource
        anchors.fill: parent
        visible: false

        // A circle stretched into the 168 × 18 ellipse.
        Rectangle {
            x: 16 * cup.sx
            y: 129 * cup.sy
            width: 18
            height: 18
            radius: 9
            color: "#141E32"
            opacity: 0.2
            transform: Scale { xScale: 168 / 18 * cup.sx; yScale: cup.sy }
        }
    }
    GaussianBlur {
        objectName: "onboarding.cup.shadow"
        anchors.fill: parent
        source: shadowSource
        radius: 7 * Math.min(cup.sx, cup.sy)
        samples: 1 + 2 * Math.ceil(radius)
        transparentBorder: true
        Accessible.ignored: true
    }
    PorcelainCupPainting {
        objectName: "onboarding.cup.painting"
        anchors.fill: parent
        textureSize: Qt.size(Math.max(1, Math.ceil(width * ViewEnvironment.stageScale * cup.detail)),
                             Math.max(1, Math.ceil(height * ViewEnvironment.stageScale * cup.detail)))
        Accessible.ignored: true
    }
}
