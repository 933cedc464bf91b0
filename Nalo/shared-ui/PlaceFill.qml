import QtQuick
import Nalo

// A photograph that fills whatever frame it is given while keeping its focus point as
// central as the picture allows, or the plain light backdrop: for no photograph, and
// for a picture that is missing.
Item {
    id: root

    // The image asset name; empty for the plain backdrop.
    property string photograph
    // The picture's width over its height.
    property real aspect: 1
    // The point of the picture to keep in view (0 to 1 across, origin top left).
    property point focusPoint: Qt.point(0.5, 0.5)

    readonly property bool showsPhotograph: image.status === Image.Ready

    clip: true
    Accessible.ignored: true

    StudioLight {
        anchors.fill: parent
        visible: !root.showsPhotograph
    }
    Image {
        id: image

        readonly property rect frame: PlaceArt.imageRect(root.width, root.height, root.aspect, root.focusPoint)

        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
        source: root.photograph !== "" ? ImageAssets.source(root.photograph) : ""
        // Decoded near the size it is shown at, never at the photograph's full size.
        sourceSize.width: root.photograph !== ""
                          ? ImageAssets.decodeWidth(root.photograph, frame.width * Screen.devicePixelRatio) : 0
        fillMode: Image.Stretch
        asynchronous: true
        visible: root.showsPhotograph
    }
    ProbeMark {
        name: root.photograph !== "" ? "fill." + root.photograph : ""
    }
}
