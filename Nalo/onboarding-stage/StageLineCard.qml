import QtQuick
import Nalo

// The learner's line card of an order beat: "Now you" with a replay button and its
// little wave, the line written on with the model voice, and its meaning.
Item {
    id: card

    // {id, japanese, translation, waveHeights} of the stage model.
    property var line: ({})
    property bool mac: true
    property real since: -1000
    property real duration: 0
    property var writeOn

    signal again()

    objectName: "ob.yourCard"
    implicitWidth: mac ? 440 : 353
    implicitHeight: body.implicitHeight + 34

    Card {
        anchors.fill: parent
        radius: 28
        fill: Qt.rgba(1, 1, 1, 0.94)
        lift: 1
    }

    Column {
        id: body
        x: 20
        y: 16
        width: card.width - 40

        Item {
            width: parent.width
            height: Math.max(nowYou.height, 16)

            StageText {
                id: nowYou
                anchors.verticalCenter: parent.verticalCenter
                text: "Now you"
                base: 13
                weight: 600
                color: "#6E6E73"
                probe: "ob.nowYou"
            }
            Row {
                id: againRow
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Symbols.glyph("speaker.wave.2.fill")
                    font.family: Symbols.family
                    font.pixelSize: 12
                    color: "#1C4ED8"
                }
                LineWave {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 72
                    height: 16
                    heights: card.line.waveHeights || []
                    t: card.since
                    seconds: card.duration
                    rowHeight: 16
                }
            }
            // Fourteen points larger all round than what is drawn.
            MouseArea {
                objectName: "ob.yourAgain"
                anchors.fill: againRow
                anchors.margins: -14
                Accessible.role: Accessible.Button
                Accessible.name: "Again"
                Accessible.onPressAction: card.again()
                onClicked: card.again()
            }
        }
        Item {
            width: 1
            height: 8
        }
        JapaneseText {
            objectName: "ob.yourJapanese"
            width: parent.width
            words: card.line.japanese ? card.line.japanese.words : []
            joinsParticles: card.line.japanese ? card.line.japanese.joinsParticles : false
            romaji: card.line.japanese ? card.line.japanese.romaji : null
            size: 30
            weight: 650
            color: "#1D1D1F"
            writeOn: card.writeOn
        }
        CourseText {
            objectName: "ob.yourTranslation"
            width: parent.width
            topPadding: 6
            copy: card.line.translation || ""
            font: TextStyles.sizedFont(15, 400, 1)
            color: "#6E6E73"
        }
    }
}
