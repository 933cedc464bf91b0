import QtQuick
import Nalo

// Play and Slow for a phrase, outside its card.
Row {
    id: buttons

    signal play(bool slow)

    spacing: 10

    // The round listen button ("speaker.wave.2.fill", "Play") goes here, first.
    PillButton {
        objectName: "phrase.slow"
        small: true
        text: "Slow"
        onClicked: buttons.play(true)
    }
}
