import QtQuick
import Nalo

// One course phrase: its Japanese with readings and marks, its meaning and Play / Slow.
// Arranged full (on a card, or `plain` without one), hidden (the meaning as a title over
// one blank tile per word), compact (one row with a round Play) or fitted (stepped
// down sizes, no buttons).
Item {
    id: card

    required property AppModel app
    required property var phrase
    property var marks: []
    property bool plain: false
    property bool hidden: false
    property bool compact: false
    property int fitted: 0
    property bool slowOnCard: false

    signal play(bool slow)

    readonly property string arrangement: PhraseCardSizes.arrangement(hidden, compact, fitted)
    readonly property bool playing: playingClip.playing
    PlayingClip {
        id: playingClip
        app: card.app
        clip: card.phrase.id ?? ""
    }
    readonly property real textScale: ViewEnvironment.textScale
    readonly property bool full: arrangement === "full" || arrangement === "hidden"

    objectName: "phrase.card"
    implicitHeight: (full ? fullColumn.implicitHeight + (plain ? 10 : 42) : rowBox.implicitHeight + 32)

    Card {
        anchors.fill: parent
        visible: !(card.full && card.plain)
        radius: card.full ? 30 : 24
        fill: Qt.rgba(1, 1, 1, 0.94)
        lift: 1
    }

    Column {
        id: fullColumn
        visible: card.full
        anchors.horizontalCenter: parent.horizontalCenter
        y: card.plain ? 10 : 24
        width: Math.min(card.width - 40, card.plain ? 560 : card.width)

        JapaneseText {
            visible: card.arrangement === "full"
            objectName: "phrase.japanese"
            width: parent.width
            words: card.phrase.japanese ? card.phrase.japanese.words : []
            joinsParticles: card.phrase.japanese ? card.phrase.japanese.joinsParticles : false
            romaji: card.phrase.japanese ? card.phrase.japanese.romaji : null
            size: card.plain ? 38 : 30
            weight: 650
            color: Theme.ink
            alignment: Qt.AlignHCenter
            marks: card.marks
        }
        CourseText {
            visible: card.arrangement === "full"
            objectName: "phrase.meaning"
            width: parent.width
            topPadding: 8
            copy: card.phrase.translation ?? ""
            horizontalAlignment: Text.AlignHCenter
            font: TextStyles.font(TextStyles.Callout, 400, card.textScale)
            color: "#6E6E73"
            RevealRow {}
        }
        CourseText {
            visible: card.arrangement === "hidden"
            objectName: "phrase.meaning"
            width: parent.width
            copy: card.phrase.translation ?? ""
            horizontalAlignment: Text.AlignHCenter
            font: TextStyles.font(TextStyles.Title3, 600, card.textScale)
            color: Theme.ink
        }
        Item {
            visible: card.arrangement === "hidden" && (card.phrase.words ?? 0) >= 2
            width: parent.width
            height: visible ? tiles.implicitHeight + 14 : 0
            Accessible.ignored: true
            Flow {
                id: tiles
                y: 14
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, (card.phrase.words ?? 0) * 36)
                spacing: 10
                Repeater {
                    model: card.arrangement === "hidden" ? (card.phrase.words ?? 0) : 0
                    delegate: PorcelainTile { size: 26; corner: 8 }
                }
            }
        }
        Item {
            width: parent.width
            height: buttons.implicitHeight + 16
            Row {
                id: buttons
                y: 16
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                PillButton {
                    objectName: "phrase.play"
                    small: true
                    active: card.playing
                    text: "Play"
                    symbol: "speaker.wave.2.fill"
                    onClicked: card.play(false)
                }
                PillButton {
                    objectName: "phrase.slow"
                    small: true
                    text: "Slow"
                    onClicked: card.play(true)
                }
            }
            RevealRow {}
        }
    }

    Item {
        id: rowBox
        visible: !card.full
        x: 16
        y: 16
        width: card.width - 32
        implicitHeight: Math.max(rowText.implicitHeight, rowButtons.implicitHeight)
        Column {
            id: rowText
            width: parent.width - rowButtons.width - 8
            anchors.verticalCenter: card.slowOnCard ? undefined : parent.verticalCenter
            anchors.bottom: card.slowOnCard ? parent.bottom : undefined
            JapaneseText {
                objectName: "phrase.japanese"
                width: parent.width
                words: card.phrase.japanese ? card.phrase.japanese.words : []
                joinsParticles: card.phrase.japanese ? card.phrase.japanese.joinsParticles : false
                romaji: card.phrase.japanese ? card.phrase.japanese.romaji : null
                size: card.arrangement === "compact" ? PhraseCardSizes.compactSize(card.fitted)
                                                     : PhraseCardSizes.fittedBase(card.fitted)
                weight: 650
                color: Theme.ink
                marks: card.marks
                ViewEnvironment.rubyMargin: 16
            }
            CourseText {
                visible: card.arrangement === "fitted"
                objectName: "phrase.meaning"
                width: parent.width
                topPadding: 6
                copy: card.phrase.translation ?? ""
                font: TextStyles.sizedFont(PhraseCardSizes.fittedMeaning(card.fitted, card.textScale,
                                               TextStyles.size(TextStyles.Callout, card.textScale)), 400, 1)
                color: "#6E6E73"
                RevealRow {}
            }
        }
        Column {
            id: rowButtons
            visible: card.arrangement === "compact"
            width: visible ? implicitWidth : 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            RoundButton {
                objectName: "phrase.play"
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "speaker.wave.2.fill"
                label: "Play"
                active: card.playing
                onClicked: card.play(false)
            }
            PillButton {
                objectName: "phrase.slow"
                visible: card.slowOnCard
                small: true
                text: "Slow"
                onClicked: card.play(true)
            }
            RevealRow {}
        }
    }
}
