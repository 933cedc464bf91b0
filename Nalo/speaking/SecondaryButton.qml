import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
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

    background: Item {
        DropShadow {
            anchors.fill: face
            source: face
            color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.10)
            radius: 6
            samples: 13
            verticalOffset: 4
            transparentBorder: true
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 0.32 * control.buttonHeight
            color: "white"
            border.width: 0.5
            border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.10)
        }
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
