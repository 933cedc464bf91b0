import QtQuick
import QtQuick.Templates as T
import Nalo

// The white, hairline-bordered secondary button ("Not yet").
T.AbstractButton {
    id: control

    property real buttonHeight: 34
    property bool fitted: false

    focusPolicy: Qt.NoFocus
    font: TextStyles.font(TextStyles.Body, 600, ViewEnvironment.textScale)
    leftPadding: 16
    rightPadding: 16
    implicitWidth: Math.min(Math.max(implicitContentWidth + leftPadding + rightPadding, Theme.controlMinimumWidth(fitted)),
                            Theme.controlMaximumWidth(fitted))
    implicitHeight: Math.max(implicitContentHeight, buttonHeight)
    opacity: down ? 0.7 : 1

    background: Rectangle {
        radius: 0.32 * control.buttonHeight
        color: "white"
        border.width: 0.5
        border.color: Qt.rgba(0x14 / 255, 0x1E / 255, 0x32 / 255, 0.10)
    }
    contentItem: Text {
        text: control.text
        font: control.font
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
}
