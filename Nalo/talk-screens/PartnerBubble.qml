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
        width: Math.min(row.bubbleWidth, Math.max(line.implicitWidth, (meaning.visible ? symbol.implicitWidth + 6 + meaningLabel.implicitWidth + 16 : 0) + again.implicitWidth) + 32)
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
            // Meaning and "Again" share a row, "Again" at its trailing end; at the
            // largest text sizes they stack at the leading edge.
            Item {
                id: actions
                width: parent.width
                height: row.vertical ? meaning.height + (meaning.visible ? 8 : 0) + again.height
                                     : Math.max(meaning.visible ? meaning.height : 0, again.height)

                AbstractButton {
                    id: meaning
                    objectName: "talk.meaning." + row.entry.id
                    visible: row.entry.english !== ""
                    focusPolicy: Qt.NoFocus
                    anchors.verticalCenter: row.vertical ? undefined : parent.verticalCenter
                    width: row.vertical ? actions.width : Math.min(symbol.implicitWidth + 6 + meaningLabel.implicitWidth,
                                                                   actions.width - again.width - 16)
                    height: meaningLabel.height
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
                        x: symbol.implicitWidth + 6
                        width: meaning.width - x
                        text: row.meaningShown ? row.entry.english : "Meaning"
                        font: TextStyles.font(TextStyles.Subheadline, -1, row.textScale)
                        color: Theme.graphite
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                    }
                }
                MiniButton {
                    id: again
                    objectName: "talk.again." + row.entry.id
                    anchors.right: row.vertical ? undefined : parent.right
                    anchors.verticalCenter: row.vertical ? undefined : parent.verticalCenter
                    y: row.vertical ? meaning.height + (meaning.visible ? 8 : 0) : 0
                    text: "Again"
                    symbol: "speaker.wave.2.fill"
                    tint: row.playing ? Theme.accent : Theme.ink
                    Accessible.name: "Again"
                    onClicked: row.transcript.replay(row.entry.id)
                }
            }
        }
    }
}
