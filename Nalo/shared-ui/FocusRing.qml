import QtQuick
import Nalo

// The keyboard's place on a control: an accent ring 3 points outside the control's
// shape. Put inside the item it rings, which it fills, and shown while the control has
// the keyboard from Tab (a control's visualFocus).
Rectangle {
    // The corner radius of the shape it rings.
    property real shapeRadius: 0

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: shapeRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
}
