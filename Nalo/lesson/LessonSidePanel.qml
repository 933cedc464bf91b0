import QtQuick
import QtQuick.Controls
import Nalo

// The phrases of the lesson, where the learner stands among them (a click plays one),
// and the steps still to come. The phrases wait for the first listen and the question.
Rectangle {
    id: panel

    required property LessonModel lesson
    readonly property color quiet: ViewEnvironment.quietInk
    readonly property real textScale: ViewEnvironment.textScale

    objectName: "lessonSidePanel"
    color: "#fbfcfd"

    LessonSidePanelModel {
        id: content
        lesson: panel.lesson
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        Column {
            x: 18
            width: parent.width - 36
            topPadding: 22
            bottomPadding: 22
            spacing: 10

            Text {
                leftPadding: 4
                rightPadding: 4
                text: "Phrases in this lesson"
                font: TextStyles.font(TextStyles.Callout, 600, panel.textScale)
                color: panel.quiet
                textFormat: Text.PlainText
            }
            Text {
                objectName: "panel.note"
                visible: content.note !== ""
                width: parent.width
                leftPadding: 4
                rightPadding: 4
                text: content.note
                font: TextStyles.font(TextStyles.Footnote, -1, panel.textScale)
                color: panel.quiet
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            // The rows come in with a fade once the phrases may show.
            Column {
                visible: panel.lesson.showsPhrases
                width: parent.width
                spacing: 10
                opacity: visible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
                Repeater {
                    model: content.rows
                    delegate: PanelPhraseRow {
                        required property var modelData
                        width: parent.width
                        row: modelData
                        quiet: panel.quiet
                        onClicked: content.play(modelData.index)
                    }
                }
            }
            Text {
                objectName: "panel.after"
                visible: content.laterSteps.length > 0
                leftPadding: 4
                rightPadding: 4
                topPadding: 14
                text: "After this"
                font: TextStyles.font(TextStyles.Callout, 600, panel.textScale)
                color: panel.quiet
                textFormat: Text.PlainText
            }
            Repeater {
                model: content.laterSteps
                delegate: Rectangle {
                    required property var modelData
                    width: parent.width
                    height: stepTexts.implicitHeight + 24
                    radius: 12
                    color: "white"
                    border.color: Qt.rgba(0x14 / 255, 0x1e / 255, 0x32 / 255, 0.08)
                    border.width: 0.5

                    Column {
                        id: stepTexts
                        x: 14
                        y: 12
                        width: parent.width - 28
                        spacing: 2
                        Text {
                            text: modelData.title
                            font: TextStyles.font(TextStyles.Body, -1, panel.textScale)
                            color: panel.quiet
                            textFormat: Text.PlainText
                        }
                        MixedText {
                            width: parent.width
                            string: modelData.description
                            style: TextStyles.Footnote
                            weight: 400
                            color: panel.quiet
                        }
                    }
                }
            }
        }
    }
}
