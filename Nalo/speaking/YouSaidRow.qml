import QtQuick
import QtQuick.Layouts
import Nalo

// "You said" with an "Understood" badge, then the heard line with its romaji divided
// into words like the matched answer's.
ColumnLayout {
    id: root

    required property SpeakingFeedback feedback

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: "You said. Understood. " + feedback.heardAccessibleLabel

    Flow {
        Layout.fillWidth: true
        spacing: 8
        Row {
            spacing: 4
            Text {
                text: Symbols.glyph("mic.fill")
                font.family: "Material Icons"
                font.pixelSize: TextStyles.size(TextStyles.Footnote, root.ViewEnvironment.textScale)
                color: root.ViewEnvironment.quietInk
                textFormat: Text.PlainText
            }
            Text {
                text: "You said"
                font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
                color: root.ViewEnvironment.quietInk
                textFormat: Text.PlainText
                ProbeMark { name: "yousaid.label"; ink: root.ViewEnvironment.quietInk }
            }
        }
        Rectangle {
            implicitWidth: badge.implicitWidth + 19
            implicitHeight: Math.max(30, badge.implicitHeight)
            radius: height / 2
            color: "white"
            border.width: 0.5
            border.color: Qt.rgba(0x14 / 255, 0x1E / 255, 0x32 / 255, 0.08)
            ProbeMark { name: "yousaid.understood" }
            Row {
                id: badge
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7
                CheckDot { size: 20; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Understood"
                    font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
            }
        }
    }
    JapaneseText {
        Layout.fillWidth: true
        words: root.feedback.heardWords
        romaji: root.feedback.heardRomaji
        joinsParticles: root.feedback.heardJoinsParticles
        size: 21
        weight: 500
        color: Theme.ink
        probe: "feedback.heard"
    }
}
