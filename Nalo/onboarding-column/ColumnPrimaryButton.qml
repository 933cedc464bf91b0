import QtQuick
import Nalo

// The column's primary button: the program's black button, 34 tall, with a label at
// the design size that wraps.
PrimaryButton {
    id: button

    property string probe: "ob.primary"

    buttonHeight: 34
    shadow: true
    fitted: false
    Accessible.name: text

    contentItem: StageText {
        text: button.text
        base: 17
        weight: 600
        color: "white"
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    ProbeMark { name: button.probe }
}
