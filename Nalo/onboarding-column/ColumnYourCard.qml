import QtQuick
import Nalo

// The learner's line card: "Now you" with Again, the phrase in Japanese with its
// readings and romaji, and its meaning. Nothing without the beat's phrase.
Card {
    id: card

    property Item page
    readonly property var phrase: page.model.phrase
    readonly property bool ready: page.flow.tilesReady

    readonly property bool hasPhrase: phrase.id !== undefined

    visible: hasPhrase
    radius: 28
    fill: Qt.rgba(1, 1, 1, 0.94)
    lift: 1
    height: hasPhrase ? content.implicitHeight + 36 : 0
    ProbeMark { name: "ob.yourCard" }

    Column {
        id: content
        x: 18
        y: 18
        width: card.width - 36
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(nowYou.implicitHeight, again.implicitHeight)
            StageText {
                id: nowYou
                anchors.verticalCenter: parent.verticalCenter
                text: "Now you"
                base: 13
                weight: 600
                color: "#6E6E73"
                probe: "ob.nowYou"
            }
            MiniButton {
                id: again
                objectName: "ob.yourAgain"
                readonly property bool playing: card.page.model.playingID !== "" && card.page.model.playingID === card.phrase.id
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: !card.ready
                opacity: card.ready ? 0.4 : 1
                Accessible.name: "Again"
                contentItem: Row {
                    spacing: 5
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Symbols.glyph("speaker.wave.2.fill")
                        font.family: Symbols.family
                        font.pixelSize: 15
                        color: again.playing ? "#1C4ED8" : "#1D1D1F"
                    }
                    StageText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Again"
                        base: 15
                        weight: 600
                        wrapMode: Text.NoWrap
                        color: again.playing ? "#1C4ED8" : "#1D1D1F"
                        probe: "ob.yourAgain"
                    }
                }
                onClicked: card.page.actions.againYours()
            }
        }
        JapaneseText {
            width: parent.width
            words: card.phrase.japanese ? card.phrase.japanese.words : []
            joinsParticles: card.phrase.japanese ? card.phrase.japanese.joinsParticles : false
            romaji: card.phrase.japanese ? card.phrase.japanese.romaji : null
            size: 30
            weight: 650
            color: "#1D1D1F"
            probe: "ob.yourJapanese"
        }
        CourseText {
            width: parent.width
            copy: card.phrase.translation !== undefined ? card.phrase.translation : ""
            font: TextStyles.sizedFont(15, 400, 1)
            color: "#6E6E73"
            ProbeMark {
                name: "ob.yourTranslation"
                points: 15 * card.ViewEnvironment.drawScale
            }
        }
    }
}
