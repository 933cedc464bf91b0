import QtQuick
import QtQuick.Layouts
import Nalo

// Why the item is said in the head, with at most one remedy: "Retry" or "Speak out loud".
ColumnLayout {
    id: root

    required property SelfCheckModel model

    visible: model.reason !== ""
    spacing: 8
    Layout.leftMargin: 12
    Layout.rightMargin: 12

    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: root.model.reason
        font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
        color: root.ViewEnvironment.quietInk
        textFormat: Text.PlainText
    }
    PillButton {
        objectName: "inhead.button"
        visible: root.model.button !== ""
        Layout.alignment: Qt.AlignHCenter
        small: true
        enabled: !root.model.retrying
        text: root.model.button === "retry" ? (root.model.retrying ? "Checking\u2026" : "Retry") : "Speak out loud"
        onClicked: root.model.button === "retry" ? root.model.retry() : root.model.speakOutLoud()
    }
}
