import QtQuick
import Nalo

// A model answer on a card: a small label, the phrase's Japanese and meaning, and a
// round play button, accent while the phrase plays.
Item {
    id: card

    required property AppModel app
    required property var phrase
    property string label: "Model answer"
    signal play()

    readonly property bool playing: playingClip.playing
    PlayingClip {
        id: playingClip
        app: card.app
        clip: card.phrase.id ?? ""
    }

    objectName: "model.answer"
    implicitHeight: Math.max(texts.implicitHeight, playButton.implicitHeight) + 36

    Card {
        anchors.fill: parent
        radius: 24
        fill: Qt.rgba(1, 1, 1, 0.94)
        lift: 0.7
    }
    Column {
        id: texts
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 36 - playButton.width - 12
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: card.label
            font: TextStyles.font(TextStyles.Footnote, 600, card.ViewEnvironment.textScale)
            color: "#6E6E73"
        }
        JapaneseText {
            width: parent.width
            words: card.phrase.japanese ? card.phrase.japanese.words : []
            joinsParticles: card.phrase.japanese ? card.phrase.japanese.joinsParticles : false
            romaji: card.phrase.japanese ? card.phrase.japanese.romaji : null
            size: 21
            weight: 600
            color: Theme.ink
        }
        CourseText {
            width: parent.width
            copy: card.phrase.translation ?? ""
            font: TextStyles.font(TextStyles.Subheadline, 400, card.ViewEnvironment.textScale)
            color: "#6E6E73"
        }
    }
    RoundButton {
        id: playButton
        objectName: "model.play"
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        symbol: "speaker.wave.2.fill"
        label: "Play the model answer"
        active: card.playing
        onClicked: card.play()
    }
}
