import QtQuick
import QtQuick.Controls
import Nalo

// Shown once when the microphone is refused: every speaking item is said in the head
// until the learner allows it in the system settings.
Item {
    id: page

    property AppModel app
    signal notNow()

    objectName: "microphoneSheet"
    implicitWidth: 420
    implicitHeight: Math.max(380, column.implicitHeight)

    SettingsPaneModel { id: texts }

    Column {
        id: column
        width: parent.width
        padding: 28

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
        Item { width: 1; height: 28 }
        AbstractButton {
            objectName: "microphone.notNow"
            width: page.width - 56
            height: 44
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
                color: parent.down ? Qt.rgba(0, 0, 0, 0.08) : parent.hovered ? Qt.rgba(0, 0, 0, 0.04) : "transparent"
            }
            onClicked: page.notNow()
        }
    }
}
