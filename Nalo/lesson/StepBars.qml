import QtQuick
import Nalo

// Where a learner stands in a lesson: four thin bars, one per step, the current one
// filled in proportion to `fraction`, with the step names under them (one line with the
// current step's name at accessibility text sizes).
Column {
    id: bars

    // The current step's raw value, 0 to 3.
    property int current: 0
    property real fraction: 0
    readonly property bool labelled: !TextStyles.isAccessibilitySize(ViewEnvironment.textScale)

    spacing: 7
    Accessible.role: Accessible.StaticText
    Accessible.name: StepBarFill.label(current)

    Row {
        width: parent.width
        spacing: 6

        Repeater {
            model: 4
            delegate: Column {
                id: column
                required property int index
                width: (bars.width - 18) / 4
                spacing: 7

                Item {
                    width: parent.width
                    height: 3
                    Rectangle {
                        anchors.fill: parent
                        radius: 1.5
                        color: "#E8EBF0"
                    }
                    Rectangle {
                        objectName: "steps.fill." + column.index
                        width: StepBarFill.fillWidth(column.index, bars.current, bars.fraction, parent.width)
                        height: 3
                        radius: 1.5
                        color: Theme.ink
                        visible: width > 0
                    }
                }
                Text {
                    objectName: "steps." + column.index
                    visible: bars.labelled
                    width: parent.width
                    text: StepBarFill.stepName(column.index)
                    font: TextStyles.font(TextStyles.Caption2, 600, bars.ViewEnvironment.textScale)
                    color: column.index === bars.current ? Theme.ink : bars.ViewEnvironment.quietInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.max(1, Math.round(font.pixelSize * 0.75))
                    elide: Text.ElideRight
                }
            }
        }
    }
    Text {
        objectName: "steps.current"
        visible: !bars.labelled
        text: StepBarFill.stepName(bars.current)
        font: TextStyles.font(TextStyles.Caption2, 600, bars.ViewEnvironment.textScale)
        color: Theme.ink
        textFormat: Text.PlainText
    }
}
