import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// The round microphone button: hold to talk (press on touching down, release on
// letting go) or click to talk; a halo that pulses with the input level while
// listening; and a caption (the Space hint, why talking is closed, or a label).
Column {
    id: root

    // "idle", "listening", "checking" or "disabled".
    property string phase: "idle"
    property real level: 0
    property real diameter: 56
    property string label: ""
    property bool tapToTalk: false
    property bool dimmed: false
    property string spaceHint: ""
    property string closed: ""
    property string closedShort: ""
    property string haloProbe: ""
    signal press()
    signal release()

    readonly property bool touching: touch.pressed
    readonly property bool spaceReady: ViewEnvironment.spaceReady
    readonly property string captionKind: logic.captionKind(closed, spaceHint, spaceReady, label)
    // The width the caption may take: the owner's.
    readonly property real offeredWidth: parent ? parent.width : implicitWidth

    spacing: logic.gap(diameter)

    TalkPress {
        id: logic
        phase: root.phase
        tapToTalk: root.tapToTalk
        onPressed: root.press()
        onReleased: root.release()
    }

    Item {
        id: control
        anchors.horizontalCenter: parent.horizontalCenter
        width: logic.frame(root.diameter)
        height: width
        opacity: root.dimmed ? 0.4 : 1
        scale: root.touching ? 0.96 : 1
        Behavior on scale { SpringAnimation { spring: 6; damping: 0.7 } }
        Accessible.role: Accessible.Button
        Accessible.name: root.phase === "listening" ? "Listening" : "Talk"
        Accessible.description: root.phase === "listening" || root.tapToTalk ? "Click to start or stop" : "Hold while you speak"
        Accessible.onPressAction: logic.activate()

        Item {
            id: halo
            objectName: "talk.halo"
            anchors.centerIn: parent
            width: logic.outerRing(root.diameter)
            height: width
            visible: root.closed === ""
            property bool high: false
            opacity: root.phase === "listening" ? (high ? 1 : 0.5) : root.phase === "idle" ? 0.75 : 0.3
            scale: root.phase === "listening" ? logic.haloScale(high, root.level) : 1
            Behavior on opacity { NumberAnimation { duration: 1300; easing.type: Easing.InOutQuad } }
            Behavior on scale { NumberAnimation { duration: 1300; easing.type: Easing.InOutQuad } }
            Timer {
                interval: 1300
                repeat: true
                running: root.phase === "listening"
                triggeredOnStart: true
                onTriggered: halo.high = !halo.high
                onRunningChanged: if (!running) halo.high = false
            }
            ProbeMark { name: root.haloProbe }
            Rectangle {
                anchors.centerIn: parent
                width: logic.outerRing(root.diameter)
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(0x1C / 255, 0x4E / 255, 0xD8 / 255, 0.14)
            }
            Rectangle {
                anchors.centerIn: parent
                width: logic.innerRing(root.diameter)
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1.5
                border.color: Qt.rgba(0x1C / 255, 0x4E / 255, 0xD8 / 255, 0.28)
            }
        }

        // Two shadows under the disc: a close one and a soft one further down.
        DropShadow {
            anchors.fill: disc
            source: disc
            color: Qt.rgba(0, 0, 0, root.phase === "disabled" ? 0.08 : 0.28)
            radius: 12
            samples: 25
            verticalOffset: 10
            transparentBorder: true
        }
        DropShadow {
            anchors.fill: disc
            source: disc
            color: Qt.rgba(0, 0, 0, root.phase === "disabled" ? 0.08 : 0.25)
            radius: 1.5
            samples: 5
            verticalOffset: 2
            transparentBorder: true
        }
        Rectangle {
            id: disc
            anchors.centerIn: parent
            width: root.diameter
            height: width
            radius: width / 2
            color: root.phase === "disabled" ? "#8A8A8E" : "black"
        }
        Text {
            anchors.centerIn: disc
            visible: root.phase !== "checking"
            text: Symbols.glyph("mic.fill")
            font.family: Symbols.family
            font.pixelSize: Math.max(1, 0.3 * root.diameter)
            color: "white"
            textFormat: Text.PlainText
        }
        BusyIndicator {
            anchors.centerIn: disc
            visible: root.phase === "checking"
            running: visible
            width: root.diameter * 0.4
            height: width
            palette.dark: "white"
        }

        // The hit area: a circle inset from the frame. Letting go outside still ends
        // the touch, and a cancelled grab ends it too.
        MouseArea {
            id: touch
            anchors.centerIn: parent
            width: logic.hitDiameter(root.diameter)
            height: width
            containmentMask: QtObject {
                function contains(point: point): bool {
                    const r = touch.width / 2
                    return Math.pow(point.x - r, 2) + Math.pow(point.y - r, 2) <= r * r
                }
            }
            onPressedChanged: logic.touchChanged(pressed)
        }
    }

    Text {
        objectName: "talkCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.captionKind !== "" && root.captionKind !== "closed"
        width: Math.min(implicitWidth, root.offeredWidth)
        horizontalAlignment: Text.AlignHCenter
        text: visible ? logic.caption(root.closed, root.spaceHint, root.spaceReady, root.label, root.phase) : ""
        font: TextStyles.font(TextStyles.Caption, 500, root.ViewEnvironment.textScale)
        color: root.captionKind === "ready" ? root.ViewEnvironment.quietInk : "#4D4D52"
        textFormat: Text.PlainText
        ProbeMark {
            name: root.captionKind === "ready" ? "talk.spaceHint" : root.captionKind === "notReady" ? "talk.notReady" : ""
            ink: root.ViewEnvironment.quietInk
        }
    }

    // Why talking is closed: the full text when it fits on one line, else the short
    // one (or the full one again) wrapped onto as many lines as it takes.
    Item {
        id: closedView
        objectName: "talk.closed"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.captionKind === "closed"
        width: closedText.width
        height: visible ? closedText.implicitHeight : 0
        readonly property bool fullFits: closedMeasure.implicitWidth <= root.offeredWidth
        ProbeMark { name: closedView.visible ? "talk.closed" : "" }
        Text {
            id: closedMeasure
            visible: false
            text: root.closed
            font: closedText.font
            textFormat: Text.PlainText
        }
        Text {
            id: closedText
            objectName: "talk.closed.text"
            width: Math.min(implicitWidth, root.offeredWidth)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: closedView.fullFits ? Text.NoWrap : Text.Wrap
            text: closedView.fullFits || root.closedShort === "" ? root.closed : root.closedShort
            font: TextStyles.font(TextStyles.Caption, 500, root.ViewEnvironment.textScale)
            color: "#4D4D52"
            textFormat: Text.PlainText
            ProbeMark { name: closedView.visible ? "talk.closed.text" : ""; points: logic.characterCount(closedText.text) }
        }
    }
}
