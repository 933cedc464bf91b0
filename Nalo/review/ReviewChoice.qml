import QtQuick
import QtQuick.Templates as T
import Nalo

// Stand-in for the lesson's answer chip until that one is shared: one meaning to choose,
// drawn by its state ("open", "right", "wrongChoice", "other").
T.AbstractButton {
    id: control

    property string state_: "open"

    focusPolicy: Qt.NoFocus
    implicitWidth: 420
    implicitHeight: Math.max(48, label.implicitHeight + 24)
    enabled: state_ === "open"

    background: Rectangle {
        radius: 14
        color: control.state_ === "right" ? "#E6F4EA" : control.state_ === "wrongChoice" ? "#FCE8E6" : "white"
        border.width: control.state_ === "open" ? 1 : 2
        border.color: control.state_ === "right" ? "#1E8E3E" : control.state_ === "wrongChoice" ? "#D93025" : Theme.rule
        opacity: control.state_ === "other" ? 0.55 : 1
    }
    contentItem: Text {
        id: label
        text: control.text
        font: TextStyles.font(TextStyles.Body, 500, control.ViewEnvironment.textScale)
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
