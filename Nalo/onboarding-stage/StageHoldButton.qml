import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// The round black hold-to-talk button with its two breathing rings, and the line under
// it. A press starts on the first pointer change and again while no take runs; lifting,
// also outside, releases. The stage model decides what each of these does.
Item {
    id: hold

    property OnboardingStageModel model
    property bool mac: true

    readonly property real size: model.holdSize

    objectName: "ob.holdArea"
    width: mac ? 1000 : 393
    implicitHeight: 1.6 * size + label.height

    Item {
        id: face
        objectName: "ob.talk"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 1.6 * hold.size
        height: width
        enabled: !hold.model.holdBlocked

        Rectangle {
            anchors.centerIn: parent
            width: hold.size
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0.110, 0.306, 0.847, hold.model.face.outerStroke)
            scale: hold.model.face.outerScale
            opacity: hold.model.face.outerOpacity
        }
        Rectangle {
            anchors.centerIn: parent
            width: hold.size
            height: width
            radius: width / 2
            color: "transparent"
            border.width: hold.model.face.innerWidth
            border.color: Qt.rgba(0.110, 0.306, 0.847, hold.model.face.innerStroke)
            scale: hold.model.face.innerScale
            opacity: hold.model.face.innerOpacity
        }
        // A soft shadow far under the disc and a crisp one close to it.
        DropShadow {
            anchors.fill: disc
            source: disc
            scale: disc.scale
            color: Qt.rgba(0, 0, 0, hold.model.face.dimmed ? 0.08 : 0.28)
            radius: 12
            samples: 25
            verticalOffset: 10
            transparentBorder: true
        }
        DropShadow {
            anchors.fill: disc
            source: disc
            scale: disc.scale
            color: Qt.rgba(0, 0, 0, hold.model.face.dimmed ? 0.08 : 0.25)
            radius: 1.5
            samples: 5
            verticalOffset: 2
            transparentBorder: true
        }
        Rectangle {
            id: disc
            anchors.centerIn: parent
            width: hold.size
            height: width
            radius: width / 2
            color: hold.model.face.dimmed ? "#8A8A8E" : "black"
            scale: hold.model.face.discScale
            ProbeMark {
                name: "ob.talk"
                ink: disc.color
            }

            // The white spinner while the take is checked.
            Item {
                id: spinner
                anchors.centerIn: parent
                width: 24
                height: 24
                visible: hold.model.checking
                Repeater {
                    model: 8
                    Rectangle {
                        required property int index
                        x: spinner.width / 2 - 1.5 + 9 * Math.sin(index * Math.PI / 4)
                        y: spinner.height / 2 - 1.5 - 9 * Math.cos(index * Math.PI / 4)
                        width: 3
                        height: 3
                        radius: 1.5
                        color: "white"
                        opacity: 0.25 + 0.75 * index / 7
                    }
                }
                RotationAnimator on rotation {
                    running: spinner.visible
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                }
            }
            Text {
                anchors.centerIn: parent
                visible: !hold.model.checking
                text: Symbols.glyph("mic.fill")
                font.family: Symbols.family
                font.pixelSize: hold.mac ? 22 : 27
                color: "white"
            }
        }
        MouseArea {
            id: area
            objectName: "ob.holdButton"
            anchors.fill: parent
            // Only the round face takes the press, not the corners of its square.
            containmentMask: QtObject {
                function contains(point: point) : bool {
                    const r = area.width / 2
                    return Math.pow(point.x - r, 2) + Math.pow(point.y - r, 2) <= r * r
                }
            }
            Accessible.role: Accessible.Button
            Accessible.name: hold.model.listening ? "Listening" : "Talk"
            Accessible.onPressAction: hold.model.holdAction()
            onPressed: hold.model.holdChanged()
            onPositionChanged: hold.model.holdChanged()
            onReleased: hold.model.holdEnded()
            onCanceled: hold.model.holdEnded()
        }
    }

    StageText {
        id: label
        anchors.top: face.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: hold.mac ? "Hold Space to talk" : (hold.model.holdLabel || "Hold to talk")
        base: 13
        weight: hold.mac ? 400 : 500
        topPadding: hold.mac ? 2 : -6
        color: !hold.mac && hold.model.listening ? "#1C4ED8" : "#4D4D52"
        opacity: hold.mac || hold.model.holdLabel !== "" ? 1 : 0
        probe: hold.mac ? "ob.spaceHint" : "ob.hold"
        inkProbe: hold.mac
    }
}
