import QtQuick
import Nalo

// One correction in the summary: the learner's own words under "You said", the better
// line with the differing words marked under "Better", and why.
Column {
    id: card

    required property var correction
    readonly property real textScale: ViewEnvironment.textScale

    spacing: 4
    // One element for the whole card, read in the order it is shown.
    Accessible.role: Accessible.StaticText
    Accessible.name: card.correction.label

    Text {
        text: "You said"
        Accessible.ignored: true
        font: TextStyles.font(TextStyles.Caption, 600, card.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
    }
    JapaneseText {
        objectName: "talk.end.youSaid"
        width: card.width
        words: card.correction.said.words
        joinsParticles: card.correction.said.joinsParticles
        size: 17
        weight: 500
        color: Theme.graphite
        probe: "talk.end.youSaid"
        Accessible.ignored: true
    }
    Text {
        topPadding: 4
        text: "Better"
        Accessible.ignored: true
        font: TextStyles.font(TextStyles.Caption, 600, card.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
    }
    JapaneseText {
        width: card.width
        words: card.correction.better.words
        romaji: card.correction.better.romaji
        joinsParticles: card.correction.better.joinsParticles
        marks: card.correction.marks
        size: 17
        weight: 600
        color: Theme.ink
        Accessible.ignored: true
    }
    Text {
        width: card.width
        text: card.correction.why
        font: TextStyles.font(TextStyles.Footnote, -1, card.textScale)
        color: Theme.graphite
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
}
