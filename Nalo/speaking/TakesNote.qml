import QtQuick
import Nalo

// "Your takes are deleted from this computer " + when.
Text {
    id: root

    // Such as "when the lesson ends".
    property string takesEnd: ""

    leftPadding: 30
    rightPadding: 30
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    text: "Your takes are deleted from this computer " + takesEnd + "."
    font: TextStyles.font(TextStyles.Footnote, 400, ViewEnvironment.textScale)
    color: ViewEnvironment.quietInk
    textFormat: Text.PlainText
    ProbeMark { name: "takes.note"; ink: root.ViewEnvironment.quietInk }
}
