import QtQuick
import QtQuick.Shapes
import Nalo

// A unit's progress mark: the check dot once every lesson is done, otherwise a ring
// filled clockwise from twelve o'clock around the unit's number.
Item {
    id: badge

    property real size: 26
    // "check", "ring" or "none".
    property string kind: "none"
    property real fraction: 0
    property int number: 0
    readonly property real ring: size - 2.5

    implicitWidth: size
    implicitHeight: size

    CheckDot {
        visible: badge.kind === "check"
        anchors.centerIn: parent
        size: badge.size
    }
    Item {
        visible: badge.kind === "ring"
        anchors.centerIn: parent
        width: badge.ring
        height: badge.ring

        Shape {
            objectName: "unit.ring"
            anchors.fill: parent
            ShapePath {
                strokeColor: Theme.rule
                strokeWidth: 2.5
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                PathAngleArc {
                    centerX: badge.ring / 2
                    centerY: badge.ring / 2
                    radiusX: badge.ring / 2
                    radiusY: badge.ring / 2
                    startAngle: 0
                    sweepAngle: 360
                }
            }
            ShapePath {
                strokeColor: Theme.ink
                strokeWidth: 2.5
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: badge.ring / 2
                    centerY: badge.ring / 2
                    radiusX: badge.ring / 2
                    radiusY: badge.ring / 2
                    startAngle: -90
                    sweepAngle: 360 * Math.max(0, Math.min(1, badge.fraction))
                }
            }
        }
        // Monospaced digits: each digit in a cell as wide as a zero.
        Row {
            objectName: "unit.number"
            anchors.centerIn: parent
            Repeater {
                model: String(badge.number).split("")
                Text {
                    required property string modelData
                    width: digits.advanceWidth("0")
                    text: modelData
                    font: digits.font
                    color: Theme.ink
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
        FontMetrics {
            id: digits
            font: TextStyles.sizedFont(badge.number < 10 ? 10 : 9, 600, 1)
        }
    }
}
