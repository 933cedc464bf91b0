import QtQuick
import Nalo

// One correction in the summary: the learner's own words under "You said", the better
// line with the differing words marked under "Better", and why.
Column {
    id: card

    required property var correction
    readonly property real textScale: ViewEnvironment.textScale

    spacing: 4
    Accessible.role: Accessible.StaticText

    Text {
        text: "You said"
        font: TextStyles.font(TextStyles.Caption, 600, card.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
    }
    JapaneseText {
        width: card.width
        words: card.correction.said.words
        joinsParticles: card.correction.said.joinsParticles
        size: 17
        weight: 500
        color: Theme.graphite
        probe: "talk.end.youSaid"
    }
    Text {
        topPadding: 4
        text: "Better"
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
    }
    Text {
        width: card.width
        text: card.correction.why
        font: TextStyles.font(TextStyles.Footnote, -1, card.textScale)
        color: Theme.graphite
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
