import QtQuick
import Nalo

// The mask of a scrolling area whose content fades out over its last `band` points:
// opaque above the shared bottom fade band. The area takes it as its layer's mask,
//     layer.effect: OpacityMask { maskSource: fade }
// and stays unmasked where effects don't draw (the offscreen platform).
Item {
    property real band: 22
    readonly property bool drawn: Qt.platform.pluginName !== "offscreen"

    visible: false
    layer.enabled: true

    Rectangle {
        width: parent.width
        height: parent.height - parent.band
        color: "black"
    }
    BottomFadeBand {
        y: parent.height - parent.band
        width: parent.width
        height: parent.band
    }
}
