import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Nalo

// "You said" with an "Understood" badge, then the heard line with its romaji divided
// into words like the matched answer's.
ColumnLayout {
    id: root

    required property SpeakingFeedback feedback

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: "You said. Understood. " + feedback.heardAccessibleLabel

    // The label, then the badge at the trailing edge; when both don't fit on one line
    // with 8 points between them, the badge goes under the label.
    Item {
        id: header
        readonly property bool stacked: label.implicitWidth + 8 + badge.width > width
        Layout.fillWidth: true
        implicitHeight: stacked ? label.height + 8 + badge.height : Math.max(label.height, badge.height)

        Row {
            id: label
            width: Math.min(implicitWidth, header.width)
            y: header.stacked ? 0 : (header.height - height) / 2
            spacing: 4
            Text {
                id: micGlyph
                anchors.verticalCenter: parent.verticalCenter
                text: Symbols.glyph("mic.fill")
                font.family: Symbols.family
                font.pixelSize: TextStyles.size(TextStyles.Footnote, root.ViewEnvironment.textScale)
                color: root.ViewEnvironment.quietInk
                textFormat: Text.PlainText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - micGlyph.width - 4)
                text: "You said"
                font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
                color: root.ViewEnvironment.quietInk
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            ProbeMark { name: "yousaid.label"; ink: root.ViewEnvironment.quietInk }
        }
        Item {
            id: badge
            objectName: "yousaid.understood"
            x: header.stacked ? 0 : header.width - width
            y: header.stacked ? label.height + 8 : (header.height - height) / 2
            width: badgeRow.implicitWidth + 19
            height: Math.max(30, badgeRow.implicitHeight)
            ProbeMark { name: "yousaid.understood" }
            DropShadow {
                anchors.fill: capsule
                source: capsule
                color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.14)
                radius: 5
                samples: 11
                verticalOffset: 3
                transparentBorder: true
            }
            Rectangle {
                id: capsule
                anchors.fill: parent
                radius: height / 2
                color: "white"
                border.width: 0.5
                border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.08)
            }
            Row {
                id: badgeRow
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
