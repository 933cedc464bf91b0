import QtQuick
import Nalo

// A line's waveform: one capsule bar per height, filling in accent blue as the line
// plays and easing to a faded blue after it ends. The bars share the width.
//   heights    bar heights at a row height of 18 (OnboardingArt.lineWaveHeights)
//   t          seconds since the line started (negative before)
//   seconds    the line's length
//   rowHeight  the row's height; bars scale with it
Item {
    id: wave

    property var heights: []
    property real t: -1
    property real seconds: 0
    property real rowHeight: 18

    readonly property int count: heights ? heights.length : 0
    readonly property real barWidth: count > 0 ? Math.max(0, (width - 3 * (count - 1)) / count) : 0

    implicitWidth: count * 5 - 3
    implicitHeight: rowHeight
    Accessible.ignored: true

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Repeater {
            model: wave.count

            Rectangle {
                required property int index
                objectName: "onboarding.wave." + index
                anchors.verticalCenter: parent.verticalCenter
                width: wave.barWidth
                height: Math.max(2, wave.heights[index] * wave.rowHeight / 18)
                radius: Math.min(width, height) / 2
                color: OnboardingArt.lineWaveColor(index, wave.count, wave.t, wave.seconds)
            }
        }
    }
}
