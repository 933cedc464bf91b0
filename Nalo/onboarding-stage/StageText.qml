import QtQuick
import Nalo

// Stage text: the interface face at a fixed design size that ignores the text scale (it
// grows and shrinks only with the stage), tracking as letter spacing, plain text only.
Text {
    id: label

    property real base: 15
    property int weight: 400
    property real tracking: 0
    // The layout probe's name; none: no probe.
    property string probe
    // The probe also reports the text's ink, its colour.
    property bool inkProbe: false
    // Never set: the colour of no ink.
    property color noInk

    objectName: probe
    textFormat: Text.PlainText
    color: "#1D1D1F"
    readonly property font face: TextStyles.sizedFont(base, weight, 1)

    font.family: face.family
    font.pixelSize: face.pixelSize
    font.weight: face.weight
    font.letterSpacing: tracking

    ProbeMark {
        name: label.probe
        points: label.base * label.ViewEnvironment.stageScale * label.ViewEnvironment.drawScale
        ink: label.inkProbe ? label.color : label.noInk
    }
}
