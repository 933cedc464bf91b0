import QtQuick
import QtQuick.Layouts
import Nalo

// The three sections: a toolbar band (back control while the stack has a destination,
// the title, the section switcher in the middle) over the shown section's stack. Each
// section is built afresh when it is chosen; its path stays in the app model.
Item {
    id: root

    required property AppModel app
    required property RootModel rootModel
    readonly property var shownStack: stacks.count > 0 ? stacks.itemAt(0) : null
    // The screen on top of the shown stack: it may hide the way back and offer one
    // trailing action (toolbarText, toolbarProbe, toolbarTriggered()).
    readonly property var topScreen: shownStack ? shownStack.topItem : null
    readonly property string toolbarText: topScreen && topScreen.toolbarText !== undefined ? topScreen.toolbarText : ""
    // The lesson the Lesson menu acts on: a lesson screen on top of the shown Speak stack.
    readonly property var menuLesson: shownStack && shownStack.section === "speak" && shownStack.topItem
                                      && shownStack.topItem.menuLesson !== undefined
                                      ? shownStack.topItem.menuLesson : null

    // The sheets keep clear of the toolbar.
    readonly property real toolbarHeight: toolbar.height

    objectName: "sections"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: toolbar
            objectName: "toolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            color: "white"

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.edge
            }
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                BackButton {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.shownStack !== null && root.shownStack.routeDepth > 0
                             && !(root.topScreen && root.topScreen.backHidden === true)
                    onClicked: root.shownStack.goBack()
                }
                Text {
                    objectName: "toolbar.title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.shownStack ? root.shownStack.title : "Amvi"
                    font: TextStyles.font(TextStyles.Headline, -1, root.ViewEnvironment.textScale)
                    color: Theme.ink
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, switcher.visible ? switcher.x - 80 : toolbar.width - 200)
                }
            }
            PillButton {
                objectName: root.toolbarText !== "" ? root.topScreen.toolbarProbe : "toolbar.action"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: root.toolbarText !== ""
                small: true
                text: root.toolbarText
                onClicked: root.topScreen.toolbarTriggered()
            }
            SectionSwitcher {
                id: switcher
                anchors.centerIn: parent
                visible: root.shownStack ? root.shownStack.showsSwitcher : true
                app: root.app
                rootModel: root.rootModel
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // A new stack whenever the section changes: the model array is replaced.
            Repeater {
                id: stacks
                model: root.app ? [root.app.tab] : []
                delegate: SectionStackView {
                    required property string modelData
                    width: parent ? parent.width : 0
                    height: parent ? parent.height : 0
                    app: root.app
                    section: modelData
                }
            }
        }
    }

    Component.onCompleted: if (rootModel) rootModel.restoreSection()
}
