import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Nalo

// The stage's primary buttons ("Begin", "Continue", "Start Unit 1", "Reveal"): white
// semibold text on a black rounded plate with a crisp edge shadow under a soft one; the
// whole plate takes clicks. The consent card's accept button is the same text on its own
// plate: a smaller radius and the soft shadow alone.
T.AbstractButton {
    id: button

    property string title
    property bool mac: true
    property real plateRadius: mac ? 14 : 18
    property bool edgeShadow: true
    property real shadowOpacity: 0.24
    property string probe: "ob.primary"

    implicitWidth: mac ? 280 : 345
    implicitHeight: mac ? 48 : 56
    focusPolicy: Qt.NoFocus
    Accessible.name: title

    background: Item {
        Rectangle {
            id: plate
            anchors.fill: parent
            radius: button.plateRadius
            color: "black"
            visible: false
        }
        DropShadow {
            anchors.fill: plate
            source: plate
            color: Qt.rgba(0, 0, 0, button.shadowOpacity)
            radius: 10
            samples: 21
            verticalOffset: 9
            transparentBorder: true
        }
        DropShadow {
            visible: button.edgeShadow
            anchors.fill: plate
            source: plate
            color: Qt.rgba(0, 0, 0, 0.2)
            radius: 0.5
            samples: 3
            verticalOffset: 1
            transparentBorder: true
        }
        Rectangle {
            anchors.fill: parent
            radius: plate.radius
            color: "black"
            opacity: button.down ? 0.8 : 1
        }
    }
    contentItem: StageText {
        text: button.title
        base: button.mac ? 15 : 17
        weight: 600
        tracking: -0.17
        color: "white"
        probe: button.probe
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
