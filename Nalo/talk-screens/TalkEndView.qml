import QtQuick
import QtQuick.Controls
import Nalo

// The summary once the scene has ended: the goals met, the corrections the partner gave,
// the phrases kept for Review, and "Done" back to the list.
Item {
    id: end

    required property AppModel app
    required property TalkSceneModel scene
    readonly property TalkSession session: scene.session

    objectName: "talk.end"

    Keys.onReturnPressed: end.scene.done()
    Keys.onEnterPressed: end.scene.done()

    Flickable {
        id: scroll
        anchors.top: parent.top
        anchors.bottom: bar.top
        width: parent.width
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: Math.min(scroll.width, 600)
            x: (scroll.width - width) / 2
            leftPadding: 20
            rightPadding: 20
            topPadding: 18
            bottomPadding: 30
            spacing: 20

            Column {
                spacing: 2
                Text {
                    objectName: "talk.end.title"
                    text: "How it went"
                    font: TextStyles.font(TextStyles.Title2, 600, end.ViewEnvironment.textScale)
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "talk.end.goals"
                    text: end.scene.goalsLine
                    font: TextStyles.font(TextStyles.Subheadline, 500, end.ViewEnvironment.textScale)
                    color: Theme.graphite
                    textFormat: Text.PlainText
                }
            }
            Text {
                visible: end.scene.stillToDo !== ""
                width: column.width - 40
                text: "Still to do: " + end.scene.stillToDo
                font: TextStyles.font(TextStyles.Footnote, -1, end.ViewEnvironment.textScale)
                color: Theme.graphite
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            Rectangle {
                objectName: "talk.end.keep"
                width: column.width - 40
                height: keep.implicitHeight
                radius: 20
                color: Qt.rgba(1, 1, 1, 0.9)
                Column {
                    id: keep
                    width: parent.width
                    padding: 16
                    spacing: 10
                    Text {
                        text: "Three phrases to keep"
                        font: TextStyles.font(TextStyles.Subheadline, 600, end.ViewEnvironment.textScale)
                        color: Theme.softInk
                        textFormat: Text.PlainText
                    }
                    Repeater {
                        model: end.session.kept
                        delegate: Text {
                            required property var modelData
                            objectName: "talk.kept." + modelData.id
                            width: keep.width - 32
                            text: modelData.translation
                            font: TextStyles.font(TextStyles.Callout, -1, end.ViewEnvironment.textScale)
                            color: Theme.ink
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                        }
                    }
                    Text {
                        text: "They\u2019re in Review now."
                        font: TextStyles.font(TextStyles.Footnote, -1, end.ViewEnvironment.textScale)
                        color: Theme.graphite
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
    Item {
        id: bar
        objectName: "talk.end.done"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 600)
        height: done.height + 28
        PrimaryButton {
            id: done
            objectName: "talk.end.doneButton"
            anchors.right: parent.right
            anchors.rightMargin: 24
            y: 8
            fitted: true
            text: "Done"
            onClicked: end.scene.done()
        }
    }
}
