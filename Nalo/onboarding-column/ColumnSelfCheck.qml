import QtQuick
import Nalo

// "Did you say it like that?" with Not yet and Yes.
Column {
    id: check

    signal mark(bool saidIt)

    spacing: 12

    StageText {
        wrapMode: Text.Wrap
        width: parent.width
        text: "Did you say it like that?"
        base: 13
        color: "#4D4D52"
        horizontalAlignment: Text.AlignHCenter
        ProbeMark { name: "ob.selfCheck" }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        SecondaryButton {
            objectName: "ob.notYet"
            buttonHeight: 34
            fitted: false
            text: "Not yet"
            contentItem: StageText {
                text: "Not yet"
                base: 17
                weight: 600
                wrapMode: Text.NoWrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: check.mark(false)
        }
        ColumnPrimaryButton {
            objectName: "ob.yes"
            text: "Yes"
            probe: ""
            onClicked: check.mark(true)
        }
    }
}
