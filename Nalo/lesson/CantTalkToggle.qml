import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Nalo

// The lesson toolbar's toggle between speaking out loud and saying each line in one's head.
T.AbstractButton {
    id: toggle

    required property AppModel app

    objectName: "cantTalkToggle"
    focusPolicy: Qt.NoFocus
    implicitWidth: label.implicitWidth + 20
    implicitHeight: 30
    Accessible.name: state_.title
    ToolTip.visible: hovered
    ToolTip.text: state_.help
    ToolTip.delay: 600
    onClicked: state_.toggle()

    property CantTalkSwitch state_: CantTalkSwitch { app: toggle.app }

    background: Rectangle {
        radius: 8
        color: toggle.down ? Theme.cloud : toggle.hovered ? Theme.mist : "transparent"
    }
    contentItem: Row {
        id: label
        spacing: 6
        leftPadding: 10
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Symbols.glyph(toggle.state_.symbol)
            font.family: "Material Icons"
            font.pixelSize: 16
            color: Theme.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: toggle.state_.title
            font: TextStyles.font(TextStyles.Callout, -1, toggle.ViewEnvironment.textScale)
            color: Theme.ink
            textFormat: Text.PlainText
        }
    }
}
