import QtQuick
import Nalo

// Play and Slow for a phrase, outside its card: the round listen button, then the
// small Slow pill.
Row {
    id: buttons

    signal play(bool slow)

    spacing: 10

    RoundListenButton {
        objectName: "phrase.play"
        anchors.verticalCenter: parent.verticalCenter
        symbol: "speaker.wave.2.fill"
        label: "Play"
        onClicked: buttons.play(false)
        ProbeMark { name: "phrase.play" }
    }
    PillButton {
        objectName: "phrase.slow"
        anchors.verticalCenter: parent.verticalCenter
        small: true
        text: "Slow"
        onClicked: buttons.play(true)
        ProbeMark { name: "phrase.slow" }
    }
}
