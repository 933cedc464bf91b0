import QtQuick
import QtQuick.Controls
import Nalo

// The strip under the conversation: the session's problem when the strip tells it, then
// help and the talk button while the scene runs, or "See how it went" once it is done.
Item {
    id: strip

    required property AppModel app
    required property TalkSession session
    readonly property real textScale: ViewEnvironment.textScale

    objectName: "talk.controls"
    implicitHeight: column.implicitHeight

    TalkControlsModel {
        id: words
        app: strip.app
        session: strip.session
    }
    // Pressing, the level and the audio hold, shared with the other speaking screens.
    SpeakingControlsModel {
        id: speaking
        app: strip.app
        session: strip.session.speaking
        textScale: strip.textScale
    }

    Column {
        id: column
        width: Math.min(strip.width, 640)
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 6
        bottomPadding: 20
        spacing: 10

        Text {
            objectName: "talk.problem"
            visible: words.problemLine
            width: parent.width - 56
            anchors.horizontalCenter: parent.horizontalCenter
            text: words.problemMessage
            font: TextStyles.font(TextStyles.Footnote, -1, strip.textScale)
            color: Theme.graphite
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }

        Item {
            objectName: "talk.finish"
            visible: words.done
            width: parent.width
            height: finish.height
            PrimaryButton {
                id: finish
                objectName: "talk.seeHow"
                anchors.right: parent.right
                anchors.rightMargin: 24
                fitted: true
                text: "See how it went"
                onClicked: words.finish()
            }
        }

        Item {
            objectName: "talk.row"
            visible: !words.done
            width: parent.width
            height: Math.max(help.height, button.height)

            Column {
                id: help
                x: 24
                width: 44
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AbstractButton {
                    objectName: "talk.help"
                    width: 44
                    height: 44
                    focusPolicy: Qt.NoFocus
                    Accessible.name: "Help"
                    ToolTip.visible: hovered
                    ToolTip.text: "Help"
                    onClicked: words.showHelp()
                    background: Rectangle {
                        radius: 22
                        color: Qt.rgba(1, 1, 1, 0.92)
                    }
                    contentItem: Text {
                        text: "?"
                        font: TextStyles.font(TextStyles.Body, 600, 1)
                        color: Theme.ink
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Text {
                    objectName: "talk.help.label"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Help"
                    font: TextStyles.font(TextStyles.Caption, 500, strip.textScale)
                    color: Theme.graphite
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
            }

            TalkButton {
                id: button
                objectName: "talk"
                anchors.horizontalCenter: parent.horizontalCenter
                phase: words.phase
                level: speaking.level
                diameter: 64
                label: words.label
                tapToTalk: words.tapToTalk
                dimmed: words.dimmed
                spaceHint: words.spaceHint
                closed: words.closed
                closedShort: words.closedShort
                haloProbe: "talk.halo"
                onPress: speaking.press()
                onRelease: speaking.release()
            }
        }
    }

    Component.onCompleted: speaking.appear()
    Component.onDestruction: speaking.disappear()
}
