import QtQuick
import Nalo

// Hear yourself: the title, the microphone note when there are no takes, the order's
// and the answer's rows, and Keep and Share under them when there are takes.
Column {
    id: block

    property OnboardingStageModel model
    property OnboardingFlow flow
    property OnboardingActions actions
    property bool mac: true
    property bool reduce: false

    spacing: 0

    StageText {
        objectName: "ob.hearTitle"
        anchors.horizontalCenter: block.mac ? parent.horizontalCenter : undefined
        leftPadding: block.mac ? 0 : 6
        text: block.model.hearTitle
        base: block.mac ? 34 : 28
        weight: 600
        tracking: block.mac ? -0.8 : -0.67
    }
    StageText {
        anchors.horizontalCenter: block.mac ? parent.horizontalCenter : undefined
        visible: !block.model.hasTakes
        topPadding: 6
        leftPadding: block.mac ? 0 : 6
        text: block.flow ? block.flow.hearYourselfMicText : ""
        base: 15
        color: "#4D4D52"
        probe: "ob.hearNextTo"
    }
    Item {
        width: 1
        height: block.mac ? 26 : 16
    }
    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        columns: block.mac ? 2 : 1
        spacing: block.mac ? 20 : 16

        Repeater {
            model: 2
            Item {
                id: slot
                required property int index
                width: block.mac ? (block.width - 20) / 2 : block.width
                height: row.height
                Placed {
                    at: slot.index === 0 ? block.model.hearRow0 : block.model.hearRow1
                    x: 0
                    width: parent.width
                    height: row.height
                    HearRow {
                        id: row
                        width: parent.width
                        flow: block.flow
                        row: slot.index
                        mac: block.mac
                        reduce: block.reduce
                        onPlay: block.actions.playRow(slot.index)
                    }
                }
            }
        }
    }
    Row {
        objectName: "ob.takesRow"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: block.model.hasTakes
        topPadding: block.mac ? 22 : 18
        leftPadding: 8
        rightPadding: 8
        spacing: block.mac ? 10 : 18
        opacity: block.model.takesRow.opacity

        StageText {
            anchors.verticalCenter: parent.verticalCenter
            text: block.model.takesText
            base: 13
            color: "#4D4D52"
            probe: "ob.takes"
        }
        BeatNineAction {
            objectName: "ob.keep"
            anchors.verticalCenter: parent.verticalCenter
            mac: block.mac
            symbol: block.model.kept ? "checkmark" : ""
            symbolSize: 11
            text: block.model.keepLabel
            Accessible.description: block.model.keepHint
            onClicked: block.actions.keep()
        }
        BeatNineAction {
            objectName: "ob.share"
            anchors.verticalCenter: parent.verticalCenter
            mac: block.mac
            symbol: "square.and.arrow.up"
            text: "Share"
            Accessible.description: block.model.shareHint
            onClicked: block.actions.share()
        }
    }
}
