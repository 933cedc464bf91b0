import QtQuick
import Nalo

// The end of a run: how many phrases were heard or said and when the next review comes.
Column {
    id: root

    required property ReviewHost host

    padding: 28
    topPadding: 36

    CheckDot { size: 36 }
    Item { width: 1; height: 16 }
    Text {
        objectName: "review.doneTitle"
        text: "Review done"
        font: TextStyles.tracked(TextStyles.font(TextStyles.LargeTitle, 700, root.ViewEnvironment.textScale), -0.6)
        color: Theme.ink
        textFormat: Text.PlainText
    }
    Text {
        objectName: "review.doneCount"
        text: root.host.doneCountLine
        font: TextStyles.font(TextStyles.Title3, 400, root.ViewEnvironment.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
    }
    Item { width: 1; height: 24 }
    Text {
        objectName: "review.doneLine"
        width: root.width - 56
        text: root.host.doneLine
        font: TextStyles.font(TextStyles.Subheadline, 400, root.ViewEnvironment.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 30 }
    PrimaryButton {
        objectName: "review.done"
        buttonHeight: 34
        shadow: true
        fitted: true
        text: "Done"
        onClicked: root.host.closeDone()
    }
}
