import QtQuick
import Nalo

// The question after the first listen: the options as chips in the lesson's order, the
// result once one is chosen, "Hear it again", and "Show the conversation" after answering.
Item {
    id: view

    required property LessonModel model
    readonly property StepContent content: StepContent { lesson: view.model }
    readonly property bool answered: model.questionAnswer >= 0
    readonly property bool accessibilitySize: TextStyles.isAccessibilitySize(ViewEnvironment.textScale)
    // Read by the chips' states and the result line.
    readonly property string answerState: !answered ? "none"
        : content.questionResult(model.questionAnswer).startsWith("Right") ? "right" : "wrong"

    StepScroll {
        id: scroll
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: controls.top
        topFade: 0
        reveal.trigger: view.answerState === "none" ? undefined : view.answerState
        reveal.target: "step.result"
        reveal.keep: "step.keep"

        StepHeading {
            x: 6
            width: parent.width - 12
            label: "Listen"
            title: view.content.questionPrompt
            note: view.answered ? "" : "Click an answer."
            noteSymbol: "cursorarrow.click"
            titleStyle: TextStyles.Title
        }

        Item { width: 1; height: view.accessibilitySize ? 18 : 34 }

        Column {
            width: parent.width
            spacing: 12
            Repeater {
                model: view.content.optionOrder
                delegate: AnswerButton {
                    required property int modelData
                    width: parent.width
                    text: view.content.questionOptions[modelData] ?? ""
                    state_: { view.model.questionAnswer; return view.model.optionStateName(modelData) }
                    probe: "answer." + modelData
                    onClicked: view.model.answerQuestion(modelData)
                }
            }
        }

        Item {
            width: parent.width
            height: result.visible ? result.implicitHeight + 22 : 0
            visible: view.answered
            opacity: view.answered ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
            MixedText {
                id: result
                objectName: "result"
                x: 8
                y: 22
                width: parent.width - 16
                string: view.content.questionResult(view.model.questionAnswer)
                style: TextStyles.Subheadline
                weight: 400
                color: Theme.ink
            }
            RevealBox { name: "step.result" }
        }
    }

    Column {
        id: controls
        objectName: "controls"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 18

        PillButton {
            objectName: "question.hear"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Hear it again"
            symbol: "speaker.wave.2.fill"
            active: view.model.isPlayingExchange
            onClicked: view.model.playExchange(false)
        }
        AdvanceButton {
            objectName: "primary"
            visible: view.answered
            x: 24
            width: parent.width - 48
            text: "Show the conversation"
            filling: view.model.willAdvance
            duration: view.model.readingBeat
            onClicked: view.content.showConversation()
        }
    }
}
