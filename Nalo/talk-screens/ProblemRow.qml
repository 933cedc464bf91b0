import QtQuick
import Nalo

// Why the newest line didn't go through, with "Try again": side by side and flush right,
// or stacked when the reason would take three lines beside the button.
Item {
    id: problem

    required property string message
    signal retry()
    readonly property real textScale: ViewEnvironment.textScale
    readonly property var place: TalkScreens.problemLayout(width, button.implicitWidth, button.implicitHeight,
                                                           oneLine.implicitWidth, oneLine.implicitHeight,
                                                           beside.contentHeight, full.contentHeight)

    implicitHeight: place.height

    // Twins that measure the reason on one line, beside the button and at full width.
    Text { id: oneLine; visible: false; text: problem.message; font: reason.font }
    Text {
        id: beside
        visible: false
        width: Math.max(problem.width - button.implicitWidth - 10, 0)
        text: problem.message
        font: reason.font
        wrapMode: Text.Wrap
    }
    Text { id: full; visible: false; width: problem.width; text: problem.message; font: reason.font; wrapMode: Text.Wrap }

    Text {
        id: reason
        objectName: "talk.problemRow"
        x: problem.place.textX
        y: problem.place.textY
        width: problem.place.textWidth
        text: problem.message
        font: TextStyles.font(TextStyles.Footnote, -1, problem.textScale)
        color: Theme.graphite
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    PillButton {
        id: button
        objectName: "talk.retry"
        x: problem.place.buttonX
        y: problem.place.buttonY
        small: true
        text: "Try again"
        onClicked: problem.retry()
    }
}
