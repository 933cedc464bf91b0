import QtQuick
import QtQuick.Templates as T
import Nalo

// A small mist capsule button.
T.AbstractButton {
    id: control

    MiniButtonStyle {
        id: look
        pressed: control.down
        textScale: control.ViewEnvironment.textScale
    }

    focusPolicy: Qt.NoFocus
    leftPadding: look.horizontalPadding
    rightPadding: look.horizontalPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight + topPadding + bottomPadding, look.minimumHeight)
    opacity: look.opacity

    contentItem: Text {
        text: control.text
        font: look.labelFont
        color: look.foreground
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: height / 2
        color: look.fill
    }
}
