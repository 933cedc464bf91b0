import QtQuick
import QtQuick.Layouts
import Nalo

// Say it in your head: "Reveal" first, then "Did you say it like that?" with "Not yet"
// and "Yes", then nothing until the next beat.
Column {
    id: check

    property OnboardingFlow flow
    property OnboardingActions actions
    property bool mac: true

    readonly property bool revealed: flow ? flow.revealed : false
    readonly property bool answered: flow ? flow.marked !== null && flow.marked !== undefined : false

    objectName: "ob.selfCheckControls"
    width: mac ? 1000 : 393
    spacing: 12

    StagePrimaryButton {
        objectName: "ob.reveal"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !check.revealed
        mac: check.mac
        title: "Reveal"
        onClicked: check.actions.reveal()
    }
    StageText {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: check.revealed && !check.answered
        text: "Did you say it like that?"
        base: 13
        color: "#4D4D52"
        probe: "ob.selfCheck"
    }
    RowLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: check.revealed && !check.answered
        width: check.mac ? 420 : 345
        spacing: 12
        SecondaryButton {
            objectName: "ob.notYet"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            buttonHeight: 34
            text: "Not yet"
            font: TextStyles.sizedFont(17, 600, 1)
            onClicked: check.actions.mark(false)
        }
        PrimaryButton {
            objectName: "ob.yes"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            buttonHeight: 34
            shadow: true
            text: "Yes"
            labelFont: TextStyles.sizedFont(17, 600, 1)
            onClicked: check.actions.mark(true)
        }
    }
}
