import QtQuick
import Nalo

// Say it: the heading, the phrase card (hidden while said in the head and not yet
// revealed), the feedback once there is an outcome, and the talk or self-check controls.
Item {
    id: view

    required property LessonModel model
    readonly property StepItem item: StepItem { lesson: view.model }

    StepScroll {
        id: scroll
        // Nothing to show without a phrase; the self-check below still lets the learner
        // mark the item and go on.
        visible: view.item.phrase.id !== undefined
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: foot.top
        horizontalPadding: 18
        topPadding: 44
        contentProbe: "step.content"
        reveal.trigger: view.item.revealTrigger
        reveal.target: view.item.revealTarget
        reveal.item: view.item.cursor
        reveal.keep: view.item.revealKeep
        reveal.restsAtTop: view.item.restsAtTop
        reveal.keepsTop: view.item.keepsTop

        Text {
            objectName: "step.label"
            x: 8
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: view.item.heading
            font: TextStyles.font(TextStyles.Callout, 600, view.ViewEnvironment.textScale)
            color: view.ViewEnvironment.quietInk
            RevealRow {}
        }

        Item {
            width: parent.width
            height: card.implicitHeight + 4
            PhraseCard {
                id: card
                y: 4
                width: parent.width
                app: view.model.app
                phrase: view.item.phrase
                marks: view.item.marks
                plain: true
                hidden: view.item.hidden
                onPlay: (slow) => view.item.playPhrase(slow)
            }
            RevealBox { name: "step.keep" }
        }

        Item {
            visible: view.item.hasOutcome
            width: parent.width
            height: visible ? feedback.implicitHeight + 18 : 0
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
            SpeakingFeedbackView {
                id: feedback
                objectName: "result"
                y: 18
                width: Math.min(420, parent.width - 20)
                anchors.horizontalCenter: parent.horizontalCenter
                app: view.model.app
                session: view.model.speaking
                nativeID: view.item.phrase.id ?? ""
                nativeText: view.item.phrase.text ?? ""
                showsCompare: true
                autoCompare: view.model.autoCompare
                // Once by itself only: it does not play again when the feedback comes back.
                onAutoCompared: view.model.autoCompare = false
                hasListen: true
                offersInHead: true
                listensOnCard: false
                heardLabel: true
                heardSize: 21
                onCompare: view.model.cancelAdvance()
                onListen: (slow) => view.item.playPhrase(slow)
                onInHead: view.model.sayInHead()
            }
            RevealBox { name: "step.result" }
        }

        TakesNoteInline {
            width: parent.width
            session: view.model.speaking
        }
    }

    StepFoot {
        id: foot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: view.model
        listens: true
    }
}
