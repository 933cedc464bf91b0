import QtQuick
import QtQuick.Controls
import Nalo

// A partner line: the Japanese with readings, its meaning behind a button, and "Again",
// accent-coloured while this line's voice plays.
Item {
    id: row

    required property var entry
    required property TalkTranscriptModel transcript
    property real bubbleWidth: 520
    readonly property real textScale: ViewEnvironment.textScale
    readonly property bool vertical: TextStyles.isAccessibilitySize(textScale)
    readonly property bool meaningShown: transcript.translated.indexOf(entry.id) >= 0
    readonly property bool playing: transcript.playingID === entry.voiceID

    implicitHeight: bubble.height

    Rectangle {
        id: bubble
        width: Math.min(row.bubbleWidth, Math.max(line.implicitWidth, actions.implicitWidth) + 32)
        height: stack.implicitHeight + 24
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.82)

        Column {
            id: stack
            x: 16
            y: 12
            width: bubble.width - 32
            spacing: 8
            JapaneseText {
                id: line
                width: parent.width
                words: row.entry.line.words
                romaji: row.entry.line.romaji
                joinsParticles: row.entry.line.joinsParticles
                size: 20
                weight: 600
                color: Theme.ink
                probe: "talk.partner." + row.entry.id
            }
            Flow {
                id: actions
                width: parent.width
                spacing: row.vertical ? 8 : 10
                flow: Flow.LeftToRight
                readonly property real implicitWidth: (meaning.visible ? meaningLabel.implicitWidth + 30 : 0) + again.implicitWidth + 16

                AbstractButton {
                    id: meaning
                    objectName: "talk.meaning." + row.entry.id
                    visible: row.entry.english !== ""
                    focusPolicy: Qt.NoFocus
                    width: row.vertical || row.meaningShown ? actions.width : Math.min(implicitWidth, actions.width - again.width - 16)
                    implicitWidth: meaningLabel.implicitWidth + 24
                    implicitHeight: meaningLabel.implicitHeight
                    onClicked: row.transcript.toggleMeaning(row.entry.id)
                    Accessible.name: meaningLabel.text
                    contentItem: Item {}
                    Text {
                        id: symbol
                        text: Symbols.glyph("character.bubble")
                        font.family: Symbols.family
                        font.pixelSize: meaningLabel.font.pixelSize
                        color: Theme.softInk
                    }
                    Text {
                        id: meaningLabel
                        x: symbol.width + 6
                        width: meaning.width - x
                        text: row.meaningShown ? row.entry.english : "Meaning"
                        font: TextStyles.font(TextStyles.Subheadline, -1, row.textScale)
                        color: Theme.graphite
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                    }
                }
                Item {
                    // Puts "Again" at the trailing end when it shares the row.
                    visible: !row.vertical && !row.meaningShown
                    width: Math.max(6, actions.width - (meaning.visible ? meaning.width + 10 : 0) - again.width - 10)
                    height: 1
                }
                MiniButton {
                    id: again
                    objectName: "talk.again." + row.entry.id
                    text: Symbols.glyph("speaker.wave.2.fill") + " Again"
                    Accessible.name: "Again"
                    contentItem: Row {
                        spacing: 4
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Symbols.glyph("speaker.wave.2.fill")
                            font.family: Symbols.family
                            font.pixelSize: againText.font.pixelSize + 1
                            color: againText.color
                        }
                        Text {
                            id: againText
                            objectName: "talk.again.label." + row.entry.id
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Again"
                            font: TextStyles.font(TextStyles.Footnote, 600, row.textScale)
                            color: row.playing ? Theme.accent : Theme.ink
                            textFormat: Text.PlainText
                        }
                    }
                    onClicked: row.transcript.replay(row.entry.id)
                }
            }
        }
    }
}
