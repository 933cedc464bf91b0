import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// In place of the preparation or the conversation while Talk can't run: the scene's
// header with its goals open, why, and the settings that change it when there are any.
Item {
    id: panel

    required property AppModel app
    required property TalkSceneModel scene

    objectName: "talk.blocked"

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        layer.enabled: fade.drawn
        layer.effect: OpacityMask { maskSource: fade }

        Column {
            id: column
            width: Math.min(scroll.width, 620)
            x: (scroll.width - width) / 2
            leftPadding: 18
            rightPadding: 18
            topPadding: 14
            bottomPadding: 14
            spacing: 16

            Card {
                width: column.width - 36
                height: header.implicitHeight
                radius: 22
                fill: Qt.rgba(1, 1, 1, 0.9)
                lift: 1
                TalkHeader {
                    id: header
                    width: parent.width
                    app: panel.app
                    session: panel.scene.session
                    expandedAtFirst: true
                }
            }
            TalkNotice {
                objectName: "talk.blocked.notice"
                width: column.width - 36
                message: panel.scene.blockMessage
                action: panel.scene.blockAction
                onActionPressed: panel.scene.blockActionPressed()
            }
        }
    }
    BottomFadeMask {
        id: fade
        anchors.fill: scroll
    }
}
