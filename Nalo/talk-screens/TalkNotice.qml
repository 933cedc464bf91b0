import QtQuick
import Nalo

// Why Talk can't be used now, with a button to the settings that change it when there is one.
Card {
    id: notice

    property string message
    property string action
    signal actionPressed()

    radius: 18
    fill: Qt.rgba(1, 1, 1, 0.9)
    lift: 1
    height: body.implicitHeight

    Column {
        id: body
        width: notice.width
        padding: 16
        spacing: 10

        Text {
            objectName: "talk.notice"
            width: parent.width - 32
            text: notice.message
            font: TextStyles.font(TextStyles.Callout, -1, notice.ViewEnvironment.textScale)
            color: Theme.ink
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        PillButton {
            objectName: "talk.notice.action"
            visible: notice.action !== ""
            small: true
            text: notice.action
            onClicked: notice.actionPressed()
        }
    }
}
