import QtQuick
import Nalo

// The conversation: every line with its text in the learner's text mode, meanings on
// request, the exchange again at either speed, and the step's next button.
Item {
    id: view

    required property LessonModel model
    readonly property StepContent content: StepContent { lesson: view.model }

    StepScroll {
        id: scroll
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: controls.top
        topFade: 0
        contentProbe: "step.content"
        reveal.trigger: view.model.isPlayingExchange ? view.model.playingLine : view.model.demoLine
        reveal.target: "listen.row" + Math.max(0, view.model.isPlayingExchange ? view.model.playingLine
                                                 : view.model.demoLine >= 0 ? view.model.demoLine
                                                 : view.model.playingLine)
        reveal.keep: "step.keep"

        StepHeading {
            x: 6
            width: parent.width - 12
            label: "Listen"
            title: "The conversation"
            note: "Click a line for its meaning. Play it again at either speed."
            noteSymbol: "text.bubble"
            titleStyle: TextStyles.Title
        }

        Item { width: 1; height: 18 }

        Column {
            width: parent.width
            spacing: 4
            Repeater {
                model: view.content.lines
                delegate: ConversationRow {
                    required property var modelData
                    width: parent.width
                    lesson: view.model
                    content: view.content
                    line: modelData
                }
            }
        }
    }

    Column {
        id: controls
        objectName: "controls"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 14

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            PillButton {
                objectName: "listen.playall"
                text: "Play all"
                symbol: "speaker.wave.2.fill"
                active: view.model.isPlayingExchange
                onClicked: view.model.playExchange(false)
            }
            PillButton {
                text: "Slow"
                onClicked: view.model.playExchange(true)
            }
        }
        PrimaryButton {
            objectName: "primary"
            x: 24
            width: parent.width - 48
            text: view.content.hasSayIt ? "Next: Say it" : "Next"
            buttonHeight: 34
            shadow: true
            onClicked: view.model.advance()
        }
    }
}
