import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalo

// Shown once when the microphone is refused: every speaking item is said in the head
// until the learner allows it in the system settings. "Not now" stays in view while the
// words scroll when the sheet has less room than they take.
Item {
    id: page

    property AppModel app
    signal notNow()

    objectName: "microphoneSheet"
    implicitWidth: 420
    implicitHeight: Math.max(380, layout.implicitHeight)

    SettingsPaneModel { id: texts }
    // "Not now" lights under the pointer only once it moves: the sheet may come up under
    // a pointer resting where the learner last clicked.
    PointerMotion {
        id: motion
        item: page
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: words
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: column.implicitHeight
            Layout.maximumHeight: column.implicitHeight
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            Column {
                id: column
                width: words.width
                padding: 28
                bottomPadding: 0

                SheetBadge { symbol: "mic.slash" }
                Item { width: 1; height: 18 }
                Text {
                    width: page.width - 56
                    text: "Amvi can\u2019t hear you yet"
                    font: TextStyles.tracked(TextStyles.font(TextStyles.Title2, 600, page.ViewEnvironment.textScale), -0.4)
                    color: Theme.ink
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 10 }
                Text {
                    width: page.width - 56
                    text: texts.speechPromise
                    font: TextStyles.font(TextStyles.Body, -1, page.ViewEnvironment.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 10 }
                Text {
                    width: page.width - 56
                    text: "To answer out loud, allow the microphone for Amvi in your system settings. Until then, every speaking item is say it in your head, then reveal, and your progress counts the same."
                    font: TextStyles.font(TextStyles.Body, -1, page.ViewEnvironment.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
            }
        }
        AbstractButton {
            objectName: "microphone.notNow"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.topMargin: 28
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.bottomMargin: 28
            focusPolicy: Qt.NoFocus
            contentItem: Text {
                text: "Not now"
                font: TextStyles.font(TextStyles.Body, 600, page.ViewEnvironment.textScale)
                color: Theme.ink
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
            }
            background: Rectangle {
                radius: 10
                color: parent.down ? Qt.rgba(0, 0, 0, 0.08) : parent.hovered && motion.moved ? Qt.rgba(0, 0, 0, 0.04) : "transparent"
            }
            onClicked: page.notNow()
        }
        // Room the sheet has beyond its words goes below the button.
        Item { Layout.fillHeight: true }
    }
}
