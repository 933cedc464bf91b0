import QtQuick
import Nalo

// Three grey dots pulsing left to right while a take is checked.
//   t    seconds since checking began (negative before)
Item {
    id: dots

    property real t: 0

    implicitWidth: row.implicitWidth
    implicitHeight: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: "Checking"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        Repeater {
            model: 3

            Rectangle {
                required property int index
                objectName: "onboarding.dot." + index
                width: 8
                height: 8
                radius: 4
                color: "#A1A1A6"
                opacity: OnboardingArt.checkingDotOpacity(index, dots.t)
            }
        }
    }
}
