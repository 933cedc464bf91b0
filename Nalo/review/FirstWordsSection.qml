import QtQuick
import Nalo

// "Your first words": the takes kept from the first lesson, each to play, stop or delete.
// Absent while there are none.
Column {
    id: root

    required property ReviewHost host

    visible: root.host.firstWords.length > 0
    spacing: 10

    Text {
        text: "Your first words"
        font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
    }
    Card {
        width: root.width
        height: rows.height
        radius: 20
        fill: Qt.rgba(1, 1, 1, 0.94)
        lift: 1

        Column {
            id: rows
            width: parent.width

            Repeater {
                model: root.host.firstWords
                delegate: Column {
                    id: row
                    required property var modelData
                    required property int index
                    readonly property bool playing: root.host.playingID === modelData.clipID
                    width: rows.width

                    Item {
                        width: parent.width
                        height: Math.max(34, texts.height) + 20

                        ReviewDiscButton {
                            id: play
                            objectName: "review.first.play." + row.modelData.id
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: row.playing ? "stop.fill" : "play.fill"
                            glyphSize: 13
                            active: row.playing
                            Accessible.name: row.playing ? "Stop" : "Play your take"
                            onClicked: root.host.playFirstWord(row.modelData.id)
                        }
                        Column {
                            id: texts
                            anchors { left: play.right; leftMargin: 12; right: remove.left; rightMargin: 8 }
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            JapaneseText {
                                width: parent.width
                                words: row.modelData.japanese.words
                                joinsParticles: row.modelData.japanese.joinsParticles
                                romaji: row.modelData.japanese.romaji
                                size: 17
                                weight: 600
                                color: Theme.ink
                                probe: "review.first." + row.modelData.id
                                ViewEnvironment.rubyMargin: 12
                            }
                            CourseText {
                                width: parent.width
                                copy: row.modelData.translation
                                font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
                                color: Theme.softInk
                            }
                        }
                        ReviewDiscButton {
                            id: remove
                            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                            symbol: "trash"
                            glyphSize: 14
                            disc: false
                            Accessible.name: "Delete this take"
                            onClicked: root.host.removeFirstWord(row.modelData.id)
                        }
                    }
                    Rectangle {
                        x: 16
                        width: parent.width - 16
                        height: 1
                        color: Theme.rule
                        visible: row.index < root.host.firstWords.length - 1
                    }
                }
            }
        }
    }
}
