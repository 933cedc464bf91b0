import QtQuick
import Nalo

// A learner line on the trailing side: what was heard, the partner's corrections under it
// and, on the newest line that didn't go through, the reason with "Try again".
Item {
    id: row

    required property var entry
    required property TalkTranscriptModel transcript
    property real bubbleWidth: 520
    // The first correction's top within the bubble, as it moves.
    signal correctionTop(real y)

    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: Math.min(row.bubbleWidth, row.width)
        anchors.right: parent.right
        spacing: 8
        ViewEnvironment.quietInk: Theme.graphite

        Item {
            width: parent.width
            height: said.height
            Rectangle {
                id: said
                anchors.right: parent.right
                width: Math.min(parent.width, line.implicitWidth + 32)
                height: line.implicitHeight + 22
                radius: 20
                color: Theme.accentWash
                JapaneseText {
                    id: line
                    x: 16
                    y: 11
                    width: said.width - 32
                    words: row.entry.line.words
                    romaji: row.entry.line.romaji
                    joinsParticles: row.entry.line.joinsParticles
                    size: 18
                    weight: 600
                    color: Theme.ink
                    probe: "talk.learner." + row.entry.id
                }
            }
        }
        Repeater {
            model: row.entry.corrections
            delegate: CorrectionLine {
                id: fix
                required property var modelData
                required property int index
                objectName: modelData.scrollID
                width: stack.width
                correction: modelData
                entryID: row.entry.id
                ProbeMark { name: "talk.correction." + row.entry.id }
                onYChanged: if (index === 0) row.correctionTop(y)
                Component.onCompleted: if (index === 0) row.correctionTop(y)
            }
        }
        ProblemRow {
            visible: row.entry.problem !== ""
            width: parent.width
            message: row.entry.problemMessage
            onRetry: row.transcript.retry()
        }
    }
}
