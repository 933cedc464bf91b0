import QtQuick
import QtQuick.Templates as T
import Nalo

// The done screen's buttons: the next lesson (or back to Speak when the course has no
// further lesson) and, beside it, back to Speak.
Grid {
    id: actions

    required property LessonDoneModel done
    // Side by side (true) or stacked (false).
    property bool fitted: true
    // "all", "primary" or "quiet".
    property string part: "all"

    columns: fitted ? 2 : 1
    columnSpacing: 20
    rowSpacing: 12
    horizontalItemAlignment: Grid.AlignHCenter
    verticalItemAlignment: Grid.AlignVCenter

    PrimaryButton {
        objectName: "done.next"
        visible: actions.part !== "quiet" && actions.done.primaryTitle !== ""
        buttonHeight: 34
        shadow: true
        fitted: actions.fitted
        text: actions.done.primaryTitle
        onClicked: actions.done.primary()
    }
    T.AbstractButton {
        id: back
        objectName: "done.back"
        visible: actions.part !== "primary" && actions.done.showsBack
        focusPolicy: Qt.NoFocus
        implicitHeight: Math.max(actions.fitted ? 34 : 44, contentItem.implicitHeight)
        implicitWidth: contentItem.implicitWidth + 16
        text: "Back to Speak"
        contentItem: Text {
            text: back.text
            font: TextStyles.font(TextStyles.Body, 600, back.ViewEnvironment.textScale)
            color: Theme.ink
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
        }
        onClicked: actions.done.back()
    }
}
