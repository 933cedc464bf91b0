import QtQuick
import Nalo

// A say card: the meaning is shown and the learner says the phrase, by holding Space (or
// the talk button), by "Show me", or in the head when speaking is off.
CardColumn {
    id: root

    required property ReviewHost host
    required property ReviewSession session
    readonly property SpeakingSession speaking: root.session.speaking
    readonly property string phase: root.speaking ? root.speaking.phaseName : "idle"
    readonly property string outcome: root.speaking ? root.speaking.outcomeName : ""
    readonly property bool verdict: outcome === "understood" || outcome === "close" || outcome === "notQuite"
    readonly property bool inHead: root.host.saysInHead || root.session.switchedToHead

    focus: true
    activeFocusOnTab: true

    SpaceKeys {
        content: root
        space: root.session.space
        token: root.session.index
        sheetOrMenuOpen: root.host.app ? root.host.app.sheetOrMenuOpen : false
    }

    Column {
        width: root.width
        padding: 24
        topPadding: 14
        bottomPadding: 10

        StepHeading {
            width: parent.width - 48
            titleStyle: TextStyles.Title
            alignment: Qt.AlignHCenter
            label: "Say it in Japanese"
            title: root.host.phrase.translation
        }
        Item { width: 1; height: showMe.visible ? 12 : 0 }
        PillButton {
            id: showMe
            objectName: "review.showMe"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.session.revealed && !root.inHead && root.outcome !== "understood" && root.phase !== "listening"
            small: true
            text: "Show me"
            onClicked: root.session.showMe()
        }
        Item { width: 1; height: feedback.visible ? 24 : 0 }
        // Stand-in for the shared feedback block: the verdict or the message, listening
        // again, and saying it in the head instead when the check could not be made.
        Column {
            id: feedback
            objectName: "review.result"
            visible: root.phase === "result"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, root.width - 48)
            spacing: 10

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.outcome === "understood" ? "Understood" : root.outcome === "close" ? "Close" : root.outcome === "notQuite" ? "Not quite" : ""
                visible: root.verdict
                font: TextStyles.font(TextStyles.Title3, 600, root.ViewEnvironment.textScale)
                color: root.outcome === "understood" ? "#1E8E3E" : Theme.ink
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: !root.verdict && text !== ""
                text: root.phase === "result" && root.speaking ? root.speaking.message() : ""
                font: TextStyles.font(TextStyles.Subheadline, 400, root.ViewEnvironment.textScale)
                color: Theme.softInk
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                PillButton { small: true; text: "Listen"; onClicked: root.host.play(false, true) }
                PillButton { small: true; text: "Slow"; onClicked: root.host.play(true, true) }
                PillButton {
                    visible: !root.verdict
                    small: true
                    text: "Say it in my head"
                    onClicked: root.session.switchToHead()
                }
            }
        }
        Item { width: 1; height: answer.visible ? 18 : 0 }
        // Stand-in for the shared model answer card.
        Card {
            id: answer
            objectName: "review.answer"
            visible: root.verdict || root.session.revealed
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, root.width - 48)
            height: answerColumn.height
            radius: 20
            fill: Qt.rgba(1, 1, 1, 0.94)
            lift: 1

            Column {
                id: answerColumn
                width: parent.width
                padding: 18
                spacing: 6

                Text {
                    text: "The phrase"
                    font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                }
                Row {
                    spacing: 12
                    width: parent.width - 36
                    ReviewDiscButton {
                        symbol: "play.fill"
                        active: root.host.playingID === root.host.phrase.id
                        Accessible.name: "Play"
                        onClicked: root.host.play(false, true)
                    }
                    Column {
                        width: parent.width - 46
                        spacing: 2
                        JapaneseText {
                            width: parent.width
                            words: root.host.phrase.japanese.words
                            joinsParticles: root.host.phrase.japanese.joinsParticles
                            romaji: root.host.phrase.japanese.romaji
                            size: 22
                            weight: 600
                            color: Theme.ink
                        }
                        CourseText {
                            width: parent.width
                            copy: root.host.phrase.translation
                            font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
                            color: Theme.softInk
                        }
                    }
                }
            }
        }
    }

    // Controls.
    Item { width: 1; height: 12 }
    // Stand-in for the shared say-it-in-your-head controls.
    Column {
        objectName: "review.selfCheck"
        visible: root.inHead
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.session.revealed
            text: "Say it in your head, then reveal."
            font: TextStyles.font(TextStyles.Subheadline, 400, root.ViewEnvironment.textScale)
            color: Theme.softInk
            textFormat: Text.PlainText
        }
        PillButton {
            objectName: "review.reveal"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.session.revealed
            text: "Reveal"
            onClicked: root.session.revealInHead()
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.session.revealed && root.session.marked == null
            spacing: 10
            PillButton { objectName: "review.saidIt"; text: "I said it"; onClicked: root.session.mark(true) }
            PillButton { objectName: "review.notYet"; text: "Not yet"; onClicked: root.session.mark(false) }
        }
        AdvanceButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.session.marked != null
            text: "Next"
            filling: root.session.willAdvance
            duration: root.session.beat
            fitted: true
            onClicked: root.session.advance()
        }
    }
    // Stand-in for the shared speaking controls: hold to talk, and Next.
    Column {
        objectName: "review.talk"
        visible: !root.inHead && (!root.session.revealed || root.outcome === "understood")
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        PrimaryButton {
            anchors.horizontalCenter: parent.horizontalCenter
            buttonHeight: 34
            fitted: true
            text: root.phase === "listening" ? "Listening…" : root.phase === "checking" ? "Checking…" : "Hold to talk"
            onPressed: root.session.pressSpace()
            onReleased: root.session.releaseSpace()
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Or hold Space. Your takes are deleted from this computer when you leave Review."
            font: TextStyles.font(TextStyles.Caption, 400, root.ViewEnvironment.textScale)
            color: Theme.softInk
            textFormat: Text.PlainText
        }
        AdvanceButton {
            objectName: "review.next"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Next"
            filling: root.session.willAdvance
            duration: root.session.beat
            fitted: true
            onClicked: root.session.advance()
        }
    }
    PrimaryButton {
        objectName: "review.plainNext"
        visible: !root.inHead && root.session.revealed && root.outcome !== "understood"
        anchors.horizontalCenter: parent.horizontalCenter
        buttonHeight: 34
        shadow: true
        fitted: true
        text: "Next"
        onClicked: root.session.advance()
    }
    Item { width: 1; height: 24 }
}
