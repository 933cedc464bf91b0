import QtQuick
import Nalo

// In place of the preparation or the conversation while Talk can't run: why, and the
// settings that change it when there are any.
Item {
    id: panel

    required property TalkSceneModel scene

    objectName: "talk.blocked"

    Card {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        height: body.implicitHeight
        radius: 20
        fill: Qt.rgba(1, 1, 1, 0.92)
        lift: 1
        Column {
            id: body
            width: parent.width
            padding: 22
            spacing: 14
            Text {
                objectName: "talk.blocked.message"
                width: parent.width - 44
                text: panel.scene.blockMessage
                font: TextStyles.font(TextStyles.Callout, -1, panel.ViewEnvironment.textScale)
                color: Theme.ink
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }
    }
}
