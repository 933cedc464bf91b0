import QtQuick
import QtQuick.Controls
import Nalo

// A menu item that shows its action's shortcut at the trailing edge.
MenuItem {
    id: item

    // Room between the shortcut and the menu's edge.
    leftPadding: 12
    rightPadding: 14

    readonly property string keys: action && action.shortcut ? String(action.shortcut) : ""

    contentItem: Item {
        implicitWidth: label.implicitWidth + (item.keys !== "" ? shortcut.implicitWidth + 32 : 0)
        implicitHeight: label.implicitHeight

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: item.checkable && item.indicator ? item.indicator.width + item.spacing : 0
            text: item.text
            font: item.font
            color: item.enabled ? Theme.ink : Theme.faintInk
            textFormat: Text.PlainText
        }
        Text {
            id: shortcut
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: item.keys
            font: item.font
            color: Theme.softInk
            textFormat: Text.PlainText
        }
    }
}
