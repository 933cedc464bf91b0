import QtQuick
import Nalo

// The takes note inside a step's scrolling content, shown only after an understood
// answer at accessibility text sizes (the controls have no room for it then).
TakesNote {
    id: root

    required property SpeakingSession session
    readonly property bool shown: TextStyles.isAccessibilitySize(ViewEnvironment.textScale)
                                  && session.outcomeName === "understood"

    visible: shown
    height: shown ? implicitHeight : 0
    takesEnd: "when the lesson ends"
    leftPadding: 0
    rightPadding: 0
    topPadding: 16
    RevealRow {}
}
