import QtQuick
import Nalo

// The talk area of a speaking beat, three layers in one place: a hidden reservation
// that keeps the area as tall as its usual tallest content, the instruction before the
// first attempt, and what the takes produced (tiles, checking dots, "Understood", the
// hint with Go on anyway).
Item {
    id: area

    property Item page
    readonly property OnboardingColumnModel model: page.model
    readonly property OnboardingFlow flow: page.flow
    readonly property var tiles: flow.tiles
    readonly property string phraseText: model.phrase.text !== undefined ? model.phrase.text : ""

    implicitHeight: Math.max(reservation.implicitHeight, area.model.instructionShown ? instruction.implicitHeight : 0,
                             talk.implicitHeight)
    height: implicitHeight

    RevealBox { name: "step.result" }

    // The tiles and a close-take hint with Go on anyway: laid out, never seen.
    Column {
        id: reservation
        width: parent.width
        spacing: 20
        opacity: 0
        enabled: false
        Accessible.ignored: true
        ColumnTileRow {
            width: parent.width
            tiles: Array(20).fill("")
            text: area.phraseText
            off: []
            reduce: area.page.reduce
            probed: false
        }
        ColumnHintBlock {
            width: parent.width
            text: area.model.reservationHint
            probed: false
            showsGoOn: true
        }
    }

    Column {
        id: instruction
        objectName: "ob.instructionLayer"
        visible: area.model.instructionShown
        width: parent.width
        spacing: 6
        opacity: area.model.instructionOpacity
        StageText {
            wrapMode: Text.Wrap
            width: parent.width
            text: area.model.instructionTitle
            base: 20
            weight: 600
            ProbeMark { name: "ob.instruction" }
        }
        StageText {
            wrapMode: Text.Wrap
            width: parent.width
            text: area.model.instructionLine
            base: 15
            color: "#4D4D52"
            ProbeMark { name: "ob.sayLike" }
        }
    }

    Column {
        id: talk
        width: parent.width
        spacing: 20
        ColumnTileRow {
            visible: area.tiles.length > 0
            width: parent.width
            tiles: area.tiles
            text: area.phraseText
            off: area.flow.offWords
            reduce: area.page.reduce
            probed: true
        }
        CheckingDots {
            visible: area.model.checking
            width: parent.width
            t: area.model.checkingTime
        }
        Row {
            visible: area.model.understoodShown
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 9
            opacity: area.model.understoodOpacity
            CheckDot {
                anchors.verticalCenter: parent.verticalCenter
                size: 24
            }
            StageText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Understood"
                base: 19
                weight: 600
                wrapMode: Text.NoWrap
                ProbeMark { name: "ob.understood" }
            }
        }
        ColumnHintBlock {
            visible: text !== ""
            width: parent.width
            text: area.model.hintText
            probed: true
            showsGoOn: area.flow.showsGoOn
            onGoOn: area.page.actions.goOn()
        }
    }
}
