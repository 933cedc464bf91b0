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

    // What the content shows of `grown` and `quiet`: each follows its input only once the
    // card has chosen how long the change animates, so that the card's height takes
    // that duration: 0.6 s for growing, 0.4 s for the learner's turn, 0.55 s for a line.
    property bool grownShown: grown
    property bool quietShown: quiet
    property int heightDuration: 550
    onGrownChanged: {
        heightDuration = 600
        grownShown = grown
    }
    onQuietChanged: {
        heightDuration = 400
        quietShown = quiet
    }
    // A new line replaces the old one and fades in.
    onLineChanged: {
        heightDuration = 550
        if (!reduce) lineFade.restart()
    }

    readonly property color secondary: quietShown ? "#4D4D52" : "#6E6E73"
    // The grown content, and the parts left out while the learner talks, fade with
    // their change.
    property real grownOpacity: grownShown ? 1 : 0
    Behavior on grownOpacity {
        enabled: !card.reduce
        NumberAnimation { duration: 600; easing.type: Easing.InOutQuad }
    }
    property real talkOpacity: quietShown ? 0 : 1
    Behavior on talkOpacity {
        enabled: !card.reduce
        NumberAnimation { duration: 400; easing.type: Easing.InOutQuad }
    }

    objectName: "ob.card"
    // Her romaji (and any text below the card that reads the quiet ink) follows the
    // card's quiet state.
    ViewEnvironment.quietInk: card.secondary
    ProbeMark { name: "ob.card" }
    implicitWidth: 440
    implicitHeight: body.implicitHeight + 36

    Behavior on implicitHeight {
        enabled: !card.reduce
        NumberAnimation { id: heightAnimation; duration: card.heightDuration; easing.type: Easing.InOutQuad }
    }

    NumberAnimation {
        id: lineFade
        target: lineText
        property: "opacity"
        from: 0
        to: 1
        duration: 550
        easing.type: Easing.InOutQuad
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

    // The content keeps its own height while the card's animates towards it.
    Item {
        x: 20
        y: 18
        width: body.width
        height: Math.max(0, card.height - 36)
        clip: heightAnimation.running

        Column {
            id: body
            width: card.width - 40
            spacing: 0

            // Who speaks with "Again" beside, or, when that doesn't fit, "Again" under
            // them once the card has grown.
            Item {
                id: header
                readonly property bool hasAgain: card.line === 0
                readonly property bool wide: who.implicitWidth + (hasAgain ? 6 + againButton.implicitWidth : 0) <= width
                width: parent.width
                height: wide ? Math.max(who.height, againButton.visible ? againButton.height : 0)
                             : who.height + (againButton.visible ? 10 + againButton.height : 0)

                Row {
                    id: who
                    objectName: "ob.who"
                    y: header.wide ? (header.height - height) / 2 : 0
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
                    ProbeMark { name: "ob.who" }
                }
                MiniButton {
                    id: againButton
                    objectName: "ob.again"
                    x: header.wide ? header.width - width : 0
                    y: header.wide ? (header.height - height) / 2 : who.height + 10
                    visible: header.hasAgain && (header.wide || card.grownShown)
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
                            probe: "ob.again"
                        }
                    }
                    onClicked: card.again()
                }
            }

            Item {
                visible: card.grownShown && card.talkOpacity > 0
                width: parent.width
                height: 30
                opacity: card.grownOpacity * card.talkOpacity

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
                id: lineText
                visible: card.grownShown
                width: parent.width
                topPadding: 12
                spacing: 8

                JapaneseText {
                    objectName: "ob.japanese"
                    width: parent.width
                    opacity: card.grownOpacity
                    words: cardModel.japanese.words || []
                    joinsParticles: cardModel.japanese.joinsParticles || false
                    romaji: cardModel.japanese.romaji || null
                    size: 29
                    weight: 600
                    color: "#1D1D1F"
                    balanced: true
                    writeOn: cardModel.writeOn
                    probe: "ob.japanese"
                }
                Row {
                    visible: card.talkOpacity > 0
                    width: parent.width
                    spacing: 7
                    opacity: cardModel.translationOpacity * card.grownOpacity * card.talkOpacity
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
                        ProbeMark { name: "ob.translation" }
                    }
                }
                StageText {
                    visible: cardModel.note !== ""
                    width: parent.width
                    topPadding: 4
                    text: cardModel.note
                    base: 15
                    weight: 500
                    wrapMode: Text.Wrap
                    opacity: cardModel.noteOpacity * card.grownOpacity
                    probe: "ob.note"
                }
            }
        }
    }
}
