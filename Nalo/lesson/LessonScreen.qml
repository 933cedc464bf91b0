import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Nalo

// One lesson on screen: the lesson bar (where the lesson stands among its steps, Play
// Line, the can't-talk toggle), the current step's view or the done screen, the side
// panel on wide windows and the place behind it all. The screen makes the lesson model
// and owns it; leaving the screen stops everything the lesson had under way.
Item {
    id: screen

    property AppModel app
    property string lessonID
    readonly property LessonModel lesson: model
    // The Lesson menu acts on this lesson while the screen is on top of the Speak stack.
    readonly property LessonMenuTarget menuLesson: model.valid ? model : null
    readonly property string title: model.valid ? model.title : "Amvi"
    // The side panel needs 860 points beside the step.
    readonly property bool showsPanel: width >= 860 && !model.isFinished

    objectName: "lessonScreen"

    LessonModel {
        id: model
        app: screen.app
        lessonID: screen.lessonID
    }

    PlaceBackdrop {
        anchors.fill: parent
        place: model.placeName
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        spacing: 0
        focus: true
        ViewEnvironment.quietInk: "#4d4d52"

        // The lesson's own band under the window's toolbar: the unit, the steps in the
        // middle, Play Line and the toggle at the end.
        Rectangle {
            objectName: "lessonBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            color: Qt.rgba(1, 1, 1, 0.86)

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.edge
            }
            Text {
                objectName: "lessonBar.unit"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, steps.x - 32)
                text: model.unitLine
                font: TextStyles.font(TextStyles.Footnote, 600, screen.ViewEnvironment.textScale)
                color: Theme.softInk
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            StepSegments {
                id: steps
                // In the middle, but never under Play Line and the toggle: where a narrow
                // window and a large text size leave no room, it moves towards the unit.
                x: Math.max(16, Math.min((parent.width - width) / 2, actions.x - 12 - width))
                anchors.verticalCenter: parent.verticalCenter
                current: model.step
                reached: model.reached
                onSelect: (step) => model.jumpTo(step)
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                T.AbstractButton {
                    id: playLine
                    objectName: "playLine"
                    focusPolicy: Qt.NoFocus
                    implicitWidth: playLabel.implicitWidth + 20
                    implicitHeight: 30
                    Accessible.name: "Play Line"
                    ToolTip.visible: hovered
                    ToolTip.text: "Play line (Ctrl+P)"
                    ToolTip.delay: 600
                    onClicked: model.playCurrentLine(false)
                    background: Rectangle {
                        radius: 8
                        color: playLine.down ? Theme.cloud : playLine.hovered ? Theme.mist : "transparent"
                    }
                    contentItem: Row {
                        id: playLabel
                        spacing: 6
                        leftPadding: 10
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Symbols.glyph("speaker.wave.2")
                            font.family: "Material Icons"
                            font.pixelSize: 16
                            color: Theme.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Play Line"
                            font: TextStyles.font(TextStyles.Callout, -1, screen.ViewEnvironment.textScale)
                            color: Theme.ink
                            textFormat: Text.PlainText
                        }
                    }
                }
                CantTalkToggle {
                    app: screen.app
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // The current step's view, or the done screen once the lesson is finished.
            Loader {
                id: stepArea
                objectName: "stepArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: !model.valid ? null
                                 : model.isFinished ? doneView
                                 : [listenStep, sayItStep, makeItYoursStep, yourTurnStep][model.step]
            }
            Rectangle {
                visible: screen.showsPanel
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: Theme.edge
            }
            LessonSidePanel {
                visible: screen.showsPanel
                Layout.fillHeight: true
                Layout.preferredWidth: 300
                lesson: model
                ViewEnvironment.quietInk: "#6e6e73"
            }
        }
    }

    // Each step's view is made with the lesson only and starts afresh when its step
    // comes on screen.
    Component {
        id: listenStep
        ListenStepView { objectName: "step.listen"; model: screen.lesson }
    }
    Component {
        id: sayItStep
        SayItStepView { objectName: "step.sayIt"; model: screen.lesson }
    }
    Component {
        id: makeItYoursStep
        MakeItYoursStepView { objectName: "step.makeItYours"; model: screen.lesson }
    }
    Component {
        id: yourTurnStep
        YourTurnStepView { objectName: "step.yourTurn"; model: screen.lesson }
    }
    Component {
        id: doneView
        LessonDoneView { lesson: model }
    }

    // Holding Space talks; the keyboard stays on the lesson and comes back to it with
    // every new item.
    SpaceKeys {
        content: content
        space: model.valid ? model.space : null
        token: model.spaceToken
        sheetOrMenuOpen: screen.app ? screen.app.sheetOrMenuOpen : false
    }

    Component.onCompleted: model.appear()
    Component.onDestruction: model.leave()
}
