import QtQuick
import Nalo

// The café staff member's card: who speaks, and once grown the wave of her voice, her
// line written on with it, its translation and, on two beats, a note. "Again" replays
// the welcome. The stage places it; the column builds it with `mac` false.
Item {
    id: card

    property OnboardingFlow flow
    property real now: 0
    property bool grown: false
    property int line: 0
    property bool mac: true
    property bool quiet: false
    property bool reduce: false

    signal again()

    readonly property color secondary: quiet ? "#4D4D52" : "#6E6E73"

    objectName: "ob.card"
    implicitWidth: 440
    implicitHeight: body.implicitHeight + 36

    // The one implicit animation of the stage: the card's change of line (and its growing).
    Behavior on implicitHeight {
        enabled: !card.reduce
        NumberAnimation {
            duration: 550
            easing.type: Easing.InOutCubic
        }
    }

    PartnerCardModel {
        id: cardModel
        flow: card.flow
        now: card.now
        line: card.line
        mac: card.mac
    }

    // The regular material under the card's translucent white.
    Rectangle {
        anchors.fill: parent
        radius: 28
        color: Qt.rgba(1, 1, 1, 0.55)
    }
    Card {
        anchors.fill: parent
        radius: 28
        fill: Qt.rgba(1, 1, 1, 0.86)
        lift: 1
    }

    Column {
        id: body
        x: 20
        y: 18
        width: card.width - 40
        spacing: 0

        Item {
            objectName: "ob.who"
            width: parent.width
            height: Math.max(who.height, againButton.visible ? againButton.height : 0)

            Row {
                id: who
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                AvatarTile {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 36
                    initial: cardModel.initial
                    portrait: ImageAssets.portraitName(cardModel.speaker)
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    StageText {
                        text: cardModel.name
                        base: 16
                        weight: 600
                        probe: "ob.name"
                    }
                    StageText {
                        text: cardModel.role
                        base: 13
                        color: card.secondary
                        probe: "ob.role"
                    }
                }
            }
            MiniButton {
                id: againButton
                objectName: "ob.again"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.line === 0
                opacity: cardModel.againOpacity
                enabled: cardModel.againHits
                text: "Again"
                Accessible.name: "Again"
                contentItem: Row {
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Symbols.glyph("speaker.wave.2.fill")
                        font.family: Symbols.family
                        font.pixelSize: 15
                        color: againLabel.color
                    }
                    StageText {
                        id: againLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Again"
                        base: 15
                        weight: 600
                        color: cardModel.playing ? "#1C4ED8" : "#1D1D1F"
                    }
                }
                onClicked: card.again()
            }
        }

        Item {
            visible: card.grown && !card.quiet
            width: parent.width
            height: 30

            LineWave {
                y: 12
                width: parent.width
                height: 18
                heights: cardModel.waveHeights
                t: cardModel.since
                seconds: cardModel.duration
                rowHeight: 18
                opacity: cardModel.waveOpacity
            }
        }

        Column {
            visible: card.grown
            width: parent.width
            topPadding: 12
            spacing: 8

            JapaneseText {
                objectName: "ob.japanese"
                width: parent.width
                words: cardModel.japanese.words || []
                joinsParticles: cardModel.japanese.joinsParticles || false
                romaji: cardModel.japanese.romaji || null
                size: 29
                weight: 600
                color: "#1D1D1F"
                balanced: true
                writeOn: cardModel.writeOn
            }
            Row {
                visible: !card.quiet
                width: parent.width
                spacing: 7
                opacity: cardModel.translationOpacity
                Text {
                    text: Symbols.glyph("translate")
                    font.family: Symbols.family
                    font.pixelSize: 14
                    color: "#A1A1A6"
                }
                CourseText {
                    objectName: "ob.translation"
                    width: parent.width - 21
                    copy: cardModel.translation
                    font: TextStyles.sizedFont(15, 400, 1)
                    color: "#6E6E73"
                }
            }
            StageText {
                objectName: "ob.note"
                visible: cardModel.note !== ""
                width: parent.width
                topPadding: 4
                text: cardModel.note
                base: 15
                weight: 500
                wrapMode: Text.Wrap
                opacity: cardModel.noteOpacity
            }
        }
    }
}
