import QtQuick
import QtQuick.Templates as T
import Nalo

// "Your phrases": every phrase with a review card, except the kept first words; a row
// plays its phrase. Absent while there are none.
Column {
    id: root

    required property ReviewHost host

    visible: root.host.collection.length > 0
    spacing: 10

    Text {
        text: "Your phrases"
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
                model: root.host.collection
                delegate: Column {
                    id: row
                    required property var modelData
                    required property int index
                    readonly property bool playing: root.host.playingID === modelData.id
                    width: rows.width

                    T.AbstractButton {
                        width: parent.width
                        height: Math.max(30, texts.height) + 20
                        focusPolicy: Qt.NoFocus
                        Accessible.name: japanese.accessibleText + ", " + row.modelData.translation
                        onClicked: root.host.playCollection(row.modelData.id)

                        Rectangle {
                            id: icon
                            objectName: "review.collection.play." + row.modelData.id
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30
                            height: 30
                            radius: 15
                            color: "#E8EBF0"
                            Text {
                                anchors.centerIn: parent
                                text: Symbols.glyph(row.playing ? "speaker.wave.2.fill" : "play.fill")
                                font.family: Symbols.family
                                font.pixelSize: 12 * 1.4
                                color: row.playing ? Theme.accent : Theme.ink
                                textFormat: Text.PlainText
                            }
                        }
                        Column {
                            id: texts
                            anchors { left: icon.right; leftMargin: 12; right: parent.right; rightMargin: 16 }
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            JapaneseText {
                                id: japanese
                                width: parent.width
                                words: row.modelData.japanese.words
                                joinsParticles: row.modelData.japanese.joinsParticles
                                romaji: row.modelData.japanese.romaji
                                size: 16
                                weight: 600
                                color: Theme.ink
                                probe: "review.collection." + row.modelData.id
                                ViewEnvironment.rubyMargin: 12
                            }
                            CourseText {
                                width: parent.width
                                copy: row.modelData.translation
                                font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
                                color: Theme.softInk
                            }
                        }
                    }
                    Rectangle {
                        x: 58
                        width: parent.width - 58
                        height: 1
                        color: Theme.rule
                        visible: row.index < root.host.collection.length - 1
                    }
                }
            }
        }
    }
}
