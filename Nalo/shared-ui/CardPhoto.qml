import QtQuick
import Nalo

// The photograph part of a photo card: 1.6 times as wide as high, the place's cover
// photograph around its focus point, or a flat mist panel without one; faded to
// saturation 0.15 and opacity 0.55 while the card is closed. Its top corners follow the
// card's (16), its bottom ones are square.
Item {
    id: root

    // The cover photograph's asset name; empty for the plain panel.
    property string photograph
    property bool open: true

    implicitHeight: width / 1.6
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.mist
        visible: !picture.showsPhotograph
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 16
            color: Theme.mist
        }
    }
    PlacePhoto {
        id: picture
        anchors.fill: parent
        photograph: root.photograph
        aspect: PlaceArt.coverAspect
        radii: [16, 16, 0, 0]
        saturation: root.open ? 1 : 0.15
        opacity: root.open ? 1 : 0.55
    }
}
