import QtQuick
import Nalo

// Your turn: the partner's line on a card (played once by itself half a second after it
// shows), the cue, the answer's result, and the answer that could be said with the
// partner's reply along the chosen branch.
Item {
    id: view

    required property LessonModel model
    readonly property StepItem item: StepItem { lesson: view.model }
    readonly property bool accessibilitySize: TextStyles.isAccessibilitySize(ViewEnvironment.textScale)
    readonly property bool hasReply: item.replyLine.id !== undefined
    readonly property bool hasModelPhrase: item.modelPhrase.id !== undefined

    visible: item.partner.id !== undefined

    StepTasks {
        lesson: view.model
        view: StepTasks.YourTurn
    }

    SpeakingFeedback {
        id: heard
        app: view.model.app
        session: view.model.speaking
    }

    StepScroll {
        id: scroll
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: foot.top
        horizontalPadding: 18
        contentProbe: "step.content"
        reveal.trigger: view.item.revealTrigger
        reveal.target: view.item.revealTarget
        reveal.item: view.item.cursor
        reveal.keep: view.item.revealKeep
        reveal.restsAtTop: view.item.restsAtTop

        Text {
            objectName: "step.top"
            x: 8
            width: parent.width - 16
            textFormat: Text.PlainText
            text: view.item.heading
            font: TextStyles.font(TextStyles.Subheadline, 600, view.ViewEnvironment.textScale)
            color: view.ViewEnvironment.quietInk
            RevealRow {}
            ProbeMark { name: "step.label" }
        }
        Item {
            width: parent.width
            height: partnerCard.implicitHeight + 14
            PartnerCard {
                id: partnerCard
                y: 14
                width: parent.width
                app: view.model.app
                line: view.item.partner
                showsText: view.item.partnerTextShown
                onReveal: view.item.revealPartner()
                onAgain: view.item.playClip(view.item.partner.id, view.item.partner.text, false)
            }
        }
        Item {
            width: parent.width
            height: cueColumn.implicitHeight + (view.accessibilitySize ? 14 : 22)
            Column {
                id: cueColumn
                objectName: "yourturn.cue"
                x: 8
                y: view.accessibilitySize ? 14 : 22
                width: parent.width - 16
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    text: "Now you"
                    font: TextStyles.font(TextStyles.Footnote, 600, view.ViewEnvironment.textScale)
                    color: view.ViewEnvironment.quietInk
                }
                MixedText {
                    width: parent.width
                    string: view.item.cue
                    style: TextStyles.Body
                    weight: 500
                    color: Theme.ink
                }
            }
            RevealRow {}
            RevealBox { name: "yourturn.cue" }
        }
        Column {
            visible: view.item.hasOutcome
            width: parent.width
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
            RevealBox { name: "step.result" }
            Item { width: 1; height: 20 }
            Item {
                objectName: "result"
                x: 8
                width: parent.width - 16
                height: view.item.outcome === "understood" ? youSaid.implicitHeight : feedback.implicitHeight
                YouSaidRow {
                    id: youSaid
                    visible: view.item.outcome === "understood"
                    width: parent.width
                    feedback: heard
                }
                SpeakingFeedbackView {
                    id: feedback
                    visible: view.item.hasOutcome && view.item.outcome !== "understood"
                    width: parent.width
                    app: view.model.app
                    session: view.model.speaking
                    showsCompare: false
                    autoCompare: false
                    hasListen: false
                    offersInHead: true
                    listensOnCard: false
                    heardLabel: true
                    heardSize: 21
                    onInHead: view.model.sayInHead()
                }
                RevealRow {}
            }
            TakesNoteInline {
                visible: !view.hasReply && !view.model.hasShownAnswer
                width: parent.width
                session: view.model.speaking
            }
        }
        Column {
            visible: view.model.hasShownAnswer || view.hasReply
            width: parent.width
            RevealBox { name: "yourturn.reply" }
            Item {
                visible: view.hasModelPhrase
                width: parent.width
                height: visible ? answerCard.implicitHeight + 16 : 0
                ModelAnswerCard {
                    id: answerCard
                    y: 16
                    width: parent.width
                    app: view.model.app
                    phrase: view.item.modelPhrase
                    label: "You could say"
                    onPlay: view.item.playClip(view.item.modelPhrase.id, view.item.modelPhrase.text, false)
                }
                RevealRow {}
                RevealBox { name: "yourturn.answer" }
            }
            Item {
                visible: !view.hasModelPhrase && view.model.hasShownAnswer
                width: parent.width
                height: visible ? shown.implicitHeight + 16 : 0
                Column {
                    id: shown
                    x: 8
                    y: 16
                    width: parent.width - 16
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        text: "You could say"
                        font: TextStyles.font(TextStyles.Footnote, 600, view.ViewEnvironment.textScale)
                        color: view.ViewEnvironment.quietInk
                    }
                    JapaneseText {
                        width: parent.width
                        words: view.item.shownAnswer.japanese ? view.item.shownAnswer.japanese.words : []
                        joinsParticles: view.item.shownAnswer.japanese ? view.item.shownAnswer.japanese.joinsParticles : false
                        romaji: view.item.shownAnswer.japanese ? view.item.shownAnswer.japanese.romaji : null
                        size: 21
                        weight: 600
                        color: Theme.ink
                    }
                }
                RevealRow {}
            }
            Item {
                visible: view.hasReply
                width: parent.width
                height: visible ? replyCard.implicitHeight + 18 : 0
                PartnerCard {
                    id: replyCard
                    objectName: "reply"
                    y: 18
                    width: parent.width
                    app: view.model.app
                    line: view.item.replyLine
                    label: view.item.replyLabel
                    showsText: true
                    onAgain: view.item.playClip(view.item.replyLine.id, view.item.replyLine.text, false)
                }
            }
            TakesNoteInline {
                width: parent.width
                session: view.model.speaking
            }
        }
    }

    StepFoot {
        id: foot
        objectName: "controls"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: view.model
        listens: false
        alternativeTitle: view.model.hasShownAnswer ? "" : "Show me"
        onAlternative: view.model.startAnswerThenReply()
    }
}
