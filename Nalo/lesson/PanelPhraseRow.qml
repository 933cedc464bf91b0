import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Nalo

// One phrase of the side panel as a card: its Japanese and meaning, and a mark for
// where the learner stands (done, current, next, later). A click plays the phrase.
T.AbstractButton {
    id: cardButton

    required property var row
    property color quiet: Theme.softInk
    readonly property string state_: cardButton.row.state
    readonly property real textScale: ViewEnvironment.textScale

    objectName: "panel.row" + cardButton.row.index
    focusPolicy: Qt.NoFocus
    implicitHeight: texts.implicitHeight + 24
    Accessible.name: cardButton.row.hidden ? "Say it in your head first" : cardButton.row.translation

    background: Item {
        DropShadow {
            anchors.fill: card
            source: card
            color: Qt.rgba(0x14 / 255, 0x1e / 255, 0x32 / 255, cardButton.state_ === "current" ? 0.16 : 0.05)
            radius: cardButton.state_ === "current" ? 8 : 1
            verticalOffset: cardButton.state_ === "current" ? 5 : 1
            samples: 17
        }
        Rectangle {
            id: card
            anchors.fill: parent
            radius: 12
            color: "white"
            border.width: cardButton.state_ === "current" ? 1.5 : 0.5
            border.color: cardButton.state_ === "current" ? Theme.ink
                          : Qt.rgba(0x14 / 255, 0x1e / 255, 0x32 / 255, cardButton.state_ === "later" ? 0.05 : 0.08)
        }
    }

    contentItem: Item {
        Column {
            id: texts
            x: 14
            y: 12
            width: cardButton.width - 28 - 10 - mark.width - 6
            spacing: 2

            Text {
                objectName: "panel.hidden"
                visible: cardButton.row.hidden
                // Wraps before the mark at a large text size instead of running under it.
                width: parent.width
                wrapMode: Text.Wrap
                text: "Say it in your head first"
                font: TextStyles.sizedFont(15, 600, cardButton.textScale)
                color: Theme.faintInk
                textFormat: Text.PlainText
            }
            JapaneseText {
                objectName: "panel.phrase." + cardButton.row.id
                visible: !cardButton.row.hidden
                width: Math.min(implicitWidth, parent.width)
                words: cardButton.row.japanese.words
                joinsParticles: cardButton.row.japanese.joinsParticles
                romaji: cardButton.row.japanese.romaji
                size: 17
                weight: 600
                color: cardButton.state_ === "later" ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.85) : Theme.ink
                probe: "panel.row" + cardButton.row.index + ".japanese"
            }
            CourseText {
                objectName: "panel.row" + cardButton.row.index + ".meaning"
                width: parent.width
                copy: cardButton.row.translation
                font: TextStyles.font(TextStyles.Footnote, -1, cardButton.textScale)
                color: cardButton.quiet
            }
        }
        Item {
            id: mark
            x: cardButton.width - 14 - width
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18

            CheckDot {
                visible: cardButton.state_ === "done"
                size: 18
            }
            Text {
                visible: cardButton.state_ !== "done"
                anchors.centerIn: parent
                text: Symbols.glyph(cardButton.state_ === "later" ? "speaker" : "speaker.wave.2")
                font.family: "Material Icons"
                font.pixelSize: TextStyles.size(TextStyles.Footnote, cardButton.textScale)
                color: cardButton.state_ === "later" ? Theme.faintInk : cardButton.quiet
            }
        }
    }
}
