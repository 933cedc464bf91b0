import QtQuick
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Nalo

// The column's hold-to-talk control: one ring around a black disc, pressed while the
// learner speaks, with a one-line label under it.
Column {
    id: hold

    property OnboardingFlow flow
    property OnboardingActions actions
    property OnboardingColumnModel model
    property bool reduce: false
    readonly property bool listening: model.holdListening
    readonly property bool dimmed: model.holdDimmed

    spacing: 6

    ColumnHoldTask {
        flow: hold.flow
        shown: true
    }

    Item {
        id: button
        objectName: "ob.holdButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 104
        height: 104
        enabled: !hold.model.holdDisabled
        Accessible.role: Accessible.Button
        Accessible.name: hold.listening ? "Listening" : "Talk"
        Accessible.onPressAction: hold.listening ? hold.actions.release() : hold.actions.press()

        Rectangle {
            anchors.centerIn: parent
            width: 92
            height: 92
            radius: 46
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(0x1C / 255, 0x4E / 255, 0xD8 / 255, hold.listening ? 0.45 : 0.25)
            scale: hold.listening && !hold.reduce ? 1.12 : 1.08
        }
        DropShadow {
            anchors.fill: disc
            source: disc
            color: Qt.rgba(0, 0, 0, hold.dimmed ? 0.08 : 0.28)
            radius: 12
            verticalOffset: 10
            transparentBorder: true
        }
        Rectangle {
            id: disc
            anchors.centerIn: parent
            width: 84
            height: 84
            radius: 42
            color: hold.dimmed ? "#8A8A8E" : "black"
            ProbeMark {
                name: "ob.talk"
                ink: disc.color
            }
            Text {
                anchors.centerIn: parent
                visible: !hold.model.checking
                text: Symbols.glyph("mic.fill")
                font.family: Symbols.family
                font.pixelSize: 26
                color: "white"
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: hold.model.checking
                running: visible
                width: 30
                height: 30
                palette.dark: "white"
            }
        }
        // A press goes out on the first change of the pointer, a release when it lifts,
        // also outside the circle.
        MouseArea {
            anchors.fill: parent
            containmentMask: QtObject {
                function contains(point: point): bool {
                    return Math.pow(point.x - 52, 2) + Math.pow(point.y - 52, 2) <= 52 * 52
                }
            }
            onPressed: if (hold.model.pressSends(hold.listening)) hold.actions.press()
            onPositionChanged: if (hold.model.pressSends(hold.listening)) hold.actions.press()
            onReleased: hold.actions.release()
            onCanceled: hold.actions.release()
        }
    }
    StageText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: hold.model.holdLabel !== "" ? hold.model.holdLabel : "Hold to talk"
        base: 13
        weight: 500
        wrapMode: Text.NoWrap
        color: hold.listening ? "#1C4ED8" : "#4D4D52"
        opacity: hold.model.holdLabel !== "" ? 1 : 0
        Accessible.ignored: hold.model.holdLabel === ""
        ProbeMark { name: "ob.hold" }
    }
}
