import QtQuick
import Nalo

// Accent bars that jump with the microphone's level while the learner holds to talk,
// the middle ones tallest. The bars fill the item's width.
//   level   the input level, 0…1
//   t       seconds, for the flicker
//   count   the number of bars
Item {
    id: wave

    property real level: 0
    property real t: 0
    property int count: 26

    implicitWidth: 260
    implicitHeight: 44
    Accessible.ignored: true

    Row {
        anchors.centerIn: parent
        spacing: 4

        Repeater {
            model: wave.count

            Rectangle {
                required property int index
                objectName: "onboarding.live." + index
                anchors.verticalCenter: parent.verticalCenter
                width: OnboardingArt.liveWaveBarWidth(wave.width, wave.count)
                height: OnboardingArt.liveWaveHeight(index, wave.count, wave.level, wave.t)
                radius: Math.min(width, height) / 2
                color: Theme.accent
            }
        }
    }
}
