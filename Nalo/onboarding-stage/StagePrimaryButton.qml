import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Nalo

// The stage's primary buttons ("Begin", "Continue", "Start Unit 1", "Reveal"): white
// semibold text on a black rounded plate with a soft shadow; the whole plate takes clicks.
T.AbstractButton {
    id: button

    property string title
    property bool mac: true

    implicitWidth: mac ? 280 : 345
    implicitHeight: mac ? 48 : 56
    focusPolicy: Qt.NoFocus
    Accessible.name: title

    background: Item {
        Rectangle {
            id: plate
            anchors.fill: parent
            radius: button.mac ? 14 : 18
            color: "black"
            visible: false
        }
        DropShadow {
            anchors.fill: plate
            source: plate
            color: Qt.rgba(0, 0, 0, 0.24)
            radius: 10
            samples: 21
            verticalOffset: 9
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
        probe: "ob.primary"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
