import QtQuick
import Nalo

// An element of the stage standing where its placement puts it for this frame: the
// frame's top-left corner on the canvas, scaled and turned about its centre; absent
// elements are not drawn and take no clicks.
Item {
    id: placed

    // A Placement of the stage model.
    property var at

    visible: at.present
    enabled: at.hits
    x: at.x
    y: at.y
    opacity: at.opacity
    rotation: at.rotation
    transform: Scale {
        origin.x: placed.width / 2
        origin.y: placed.height / 2
        xScale: placed.at.scaleX
        yScale: placed.at.scaleY
    }
}
