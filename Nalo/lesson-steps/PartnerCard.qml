import QtQuick
import QtQuick.Templates as T
import Nalo

// One line of a your-turn exchange on a card: who says it (or a short label), the
// Japanese (or "Show text"), its meaning on request, and "Again".
Item {
    id: card

    required property AppModel app
    required property var line
    property string label: ""
    property bool showsText: true
    signal reveal()
    signal again()

    // Whether the meaning shows in place of the word "Meaning"; the card's own state.
    property bool translated: false
    readonly property bool playing: playingClip.playing
    PlayingClip {
        id: playingClip
        app: card.app
        clip: card.line.id ?? ""
    }
    readonly property bool stacked: TextStyles.isAccessibilitySize(ViewEnvironment.textScale)
    readonly property string role: label === "" ? "partner" : "reply"

    implicitHeight: column.implicitHeight + 38

    Card {
        anchors.fill: parent
        radius: 28
        fill: Qt.rgba(1, 1, 1, 0.88)
        lift: 1
    }

    Column {
        id: column
        x: 22
        y: 20
        width: parent.width - 44

        Flow {
            width: parent.width
            spacing: 10
            Row {
                width: card.stacked ? parent.width : parent.width - againButton.width - 10
                spacing: 10
                RevealRow {}
                MixedText {
                    visible: card.label !== ""
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    string: card.label
                    style: TextStyles.Footnote
                    weight: 400
                    color: "#6E6E73"
                }
                AvatarTile {
                    visible: card.label === ""
                    anchors.verticalCenter: parent.verticalCenter
                    size: 34
                    initial: card.line.initial ?? ""
                    portrait: ImageAssets.portraitName(card.line.speaker ?? "")
                }
                Column {
                    visible: card.label === ""
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    Text {
                        objectName: "partner.name"
                        textFormat: Text.PlainText
                        text: card.line.name ?? ""
                        font: TextStyles.sizedFont(16, 600, card.ViewEnvironment.textScale)
                        color: Theme.ink
                    }
                    Text {
                        objectName: "partner.role"
                        textFormat: Text.PlainText
                        text: card.line.role ?? ""
                        font: TextStyles.font(TextStyles.Footnote, 400, card.ViewEnvironment.textScale)
                        color: "#6E6E73"
                    }
                }
            }
            MiniButton {
                id: againButton
                objectName: card.role + ".again"
                text: "Again"
                symbol: "speaker.wave.2.fill"
                tint: card.playing ? Theme.accent : Theme.ink
                Accessible.name: "Again"
                onClicked: card.again()
                RevealRow {}
            }
        }

        Item { width: 1; height: card.showsText ? 14 : 0 }
        JapaneseText {
            visible: card.showsText
            objectName: card.role + ".text"
            width: parent.width
            words: card.line.japanese ? card.line.japanese.words : []
            joinsParticles: card.line.japanese ? card.line.japanese.joinsParticles : false
            romaji: card.line.japanese ? card.line.japanese.romaji : null
            size: 28
            weight: 600
            color: Theme.ink
            ViewEnvironment.rubyMargin: 22
        }
        Item {
            visible: card.showsText
            width: parent.width
            height: visible ? meaning.implicitHeight + 8 : 0
            // A plain button, so that assistive technology reaches it and can press it.
            T.AbstractButton {
                id: meaning
                y: 8
                focusPolicy: Qt.NoFocus
                text: meaningText.copy
                Accessible.name: text
                implicitWidth: meaningRow.implicitWidth
                implicitHeight: meaningRow.implicitHeight
                contentItem: Row {
                    id: meaningRow
                    spacing: 7
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Symbols.glyph("character.bubble")
                        font.family: Symbols.family
                        font.pixelSize: meaningText.font.pixelSize
                        color: "#A1A1A6"
                    }
                    CourseText {
                        id: meaningText
                        width: Math.min(implicitWidth, column.width - 30)
                        copy: card.translated ? (card.line.translation ?? "") : "Meaning"
                        font: TextStyles.font(TextStyles.Subheadline, 400, card.ViewEnvironment.textScale)
                        color: "#6E6E73"
                    }
                }
                onClicked: card.translated = !card.translated
            }
            RevealRow {}
        }
        Item {
            visible: !card.showsText
            width: parent.width
            height: visible ? showText.implicitHeight + 14 : 0
            MiniButton {
                id: showText
                y: 14
                text: "Show text"
                onClicked: card.reveal()
            }
            RevealRow {}
        }
    }
}
