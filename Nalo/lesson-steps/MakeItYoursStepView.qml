import QtQuick
import Nalo

// Make it yours: the cue in English, "Answer out loud, in Japanese.", then the feedback
// and the model answer card; the scroll follows what was revealed last.
Item {
    id: view

    required property LessonModel model
    readonly property StepItem item: StepItem { lesson: view.model; opened: tasks.opened }

    visible: item.cue !== ""

    StepTasks {
        id: tasks
        lesson: view.model
        view: StepTasks.MakeItYours
    }

    StepScroll {
        id: scroll
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: foot.top
        horizontalPadding: 26
        contentProbe: "step.content"
        reveal.trigger: view.item.revealTrigger
        reveal.target: view.item.revealTarget
        reveal.item: view.item.cursor
        reveal.keep: view.item.revealKeep
        reveal.restsAtTop: view.item.restsAtTop
        reveal.wholeBut: view.item.wholeBut

        Text {
            objectName: "step.top"
            width: parent.width
            textFormat: Text.PlainText
            text: view.item.heading
            font: TextStyles.font(TextStyles.Subheadline, 600, view.ViewEnvironment.textScale)
            color: view.ViewEnvironment.quietInk
            RevealRow {}
            ProbeMark { name: "step.label" }
        }
        Item {
            width: parent.width
            height: cue.implicitHeight + 8
            MixedText {
                id: cue
                objectName: "miy.prompt"
                y: 8
                width: parent.width
                string: view.item.cue
                style: TextStyles.Title2
                weight: 600
                tracking: -0.3
                color: Theme.ink
            }
            RevealRow {}
            RevealBox { name: "miy.cue" }
        }
        Item {
            width: parent.width
            height: note.implicitHeight + 12
            Row {
                id: note
                objectName: "miy.note"
                y: 12
                spacing: 7
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Symbols.glyph("mic")
                    font.family: Symbols.family
                    font.pixelSize: noteText.font.pixelSize
                    color: noteText.color
                }
                Text {
                    id: noteText
                    textFormat: Text.PlainText
                    text: "Answer out loud, in Japanese."
                    font: TextStyles.font(TextStyles.Footnote, 400, view.ViewEnvironment.textScale)
                    color: view.ViewEnvironment.quietInk
                }
            }
            RevealRow {}
            RevealBox { name: "miy.note" }
        }
        TakesNoteInline {
            width: parent.width
            session: view.model.speaking
        }
        Column {
            visible: view.item.hasOutcome || view.item.modelAnswer.id !== undefined
            width: parent.width
            RevealBox { name: "step.result" }
            Item {
                visible: view.item.hasOutcome
                width: parent.width
                height: visible ? feedback.implicitHeight + 28 : 0
                opacity: visible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
                SpeakingFeedbackView {
                    id: feedback
                    objectName: "result"
                    y: 28
                    width: parent.width
                    app: view.model.app
                    session: view.model.speaking
                    showsCompare: false
                    autoCompare: false
                    hasListen: true
                    offersInHead: true
                    listensOnCard: false
                    heardLabel: true
                    heardSize: 21
                    onListen: (slow) => view.item.playModelAnswer(slow)
                    onInHead: view.model.sayInHead()
                }
            }
            Item {
                visible: view.item.modelAnswer.id !== undefined
                width: parent.width
                height: visible ? answerCard.implicitHeight + 20 : 0
                opacity: visible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
                ModelAnswerCard {
                    id: answerCard
                    y: 20
                    width: parent.width
                    app: view.model.app
                    phrase: view.item.modelAnswer
                    label: "Model answer"
                    onPlay: view.item.playClip(view.item.modelAnswer.id, view.item.modelAnswer.text, false)
                }
                RevealRow {}
                RevealBox { name: "miy.model" }
            }
        }
    }

    StepFoot {
        id: foot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: view.model
        listens: false
    }
}
