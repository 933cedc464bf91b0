import QtQuick
import Nalo

// Text of the column at a fixed design size that the text size doesn't change (the
// page grows and shrinks it only by its draw scale), with an optional probe name.
Text {
    id: root

    property real base: 15
    property int weight: 400
    property string probe: ""

    font: TextStyles.sizedFont(base, weight, 1)
    color: Theme.ink
    textFormat: Text.PlainText
    wrapMode: Text.Wrap

    ProbeMark {
        name: root.probe
        points: root.base * root.ViewEnvironment.drawScale
    }
}
