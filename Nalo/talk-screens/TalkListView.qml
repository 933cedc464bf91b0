import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// The Talk section's root: what Talk is, why it can't be used now (when it can't), the
// lesson to go back to while no scene is open, and one card per scene.
Item {
    id: list

    property AppModel app
    property string title: "Talk"
    readonly property bool reduceTransparency: ViewEnvironment.reduceTransparency

    objectName: "talkList"

    TalkListModel {
        id: content
        app: list.app
        width: list.width
    }

    StudioLight { anchors.fill: parent }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 24 + 40
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        layer.enabled: fade.drawn
        layer.effect: OpacityMask { maskSource: fade }

        Column {
            id: column
            x: content.sideMargin
            y: 24
            width: content.contentWidth

            Text {
                objectName: "talk.intro"
                width: Math.min(column.width, 640)
                bottomPadding: 18
                text: "Each unit ends in a scene you speak through, out loud, with someone you met in it. A scene opens when its unit is done."
                font: TextStyles.font(TextStyles.Body, -1, list.ViewEnvironment.textScale)
                color: Theme.graphite
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            Item {
                visible: content.notice.message !== undefined
                width: Math.min(column.width, 640)
                height: visible ? notice.height + 18 : 0
                TalkNotice {
                    id: notice
                    width: parent.width
                    message: content.notice.message || ""
                    action: content.notice.action || ""
                    onActionPressed: content.noticeAction()
                }
            }
            Item {
                visible: content.current.lessonID !== undefined
                width: Math.min(column.width, 640)
                height: visible ? continueCard.height + 20 : 0
                Card {
                    id: continueCard
                    width: parent.width
                    height: continueRow.height
                    radius: 18
                    lift: 1
                    AbstractButton {
                        id: continueRow
                        objectName: "talk.continue"
                        width: continueCard.width
                        height: Math.max(continueText.implicitHeight, 20) + 32
                        Accessible.name: "Continue, " + (content.current.title || "")
                        onClicked: content.openLesson(content.current.lessonID)
                        contentItem: Item {}
                        Column {
                            id: continueText
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                text: "Continue"
                                font: TextStyles.font(TextStyles.Footnote, 600, list.ViewEnvironment.textScale)
                                color: Theme.softInk
                                textFormat: Text.PlainText
                            }
                            Text {
                                width: continueCard.width - 64
                                text: content.current.title || ""
                                font: TextStyles.font(TextStyles.Callout, 600, list.ViewEnvironment.textScale)
                                color: Theme.ink
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                            }
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: Symbols.glyph("chevron.right")
                            font.family: Symbols.family
                            font.pixelSize: 14
                            color: Theme.faintInk
                        }
                    }
                }
            }
            Grid {
                id: grid
                objectName: "talk.grid"
                columns: content.columns
                columnSpacing: 20
                rowSpacing: 20
                readonly property real cellWidth: (column.width - columnSpacing * (columns - 1)) / Math.max(columns, 1)

                Repeater {
                    model: content.rows
                    delegate: SceneCard {
                        required property var modelData
                        objectName: "talk.row." + modelData.id
                        width: grid.cellWidth
                        row: modelData
                        showPhotograph: !list.reduceTransparency
                        onOpen: content.openScene(modelData.id)
                    }
                }
            }
        }
    }

    BottomFadeMask {
        id: fade
        anchors.fill: scroll
    }

    StackView.onActivated: content.refresh()
}
