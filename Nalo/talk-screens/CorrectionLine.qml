import QtQuick
import Nalo

// One correction under a learner line: the better way to say it, the words that differ
// marked, and why.
Column {
    id: correction

    required property var correction
    required property int entryID
    readonly property real textScale: ViewEnvironment.textScale

    spacing: 3
    leftPadding: 4
    rightPadding: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: correction.correction.label

    JapaneseText {
        width: parent.width - 8
        words: correction.correction.line.words
        romaji: correction.correction.line.romaji
        joinsParticles: correction.correction.line.joinsParticles
        marks: correction.correction.marks
        size: 16
        weight: 600
        color: Theme.ink
        alignment: correction.correction.line.parsed ? Qt.AlignRight : Qt.AlignLeft
        probe: "talk.better." + correction.entryID
        Accessible.ignored: true
    }
    Text {
        objectName: "talk.why." + correction.entryID
        width: parent.width - 8
        text: correction.correction.why
        font: TextStyles.font(TextStyles.Footnote, -1, correction.textScale)
        color: Theme.graphite
        horizontalAlignment: Text.AlignRight
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
}
