import QtQuick
import QtQuick.Shapes
import Nalo

// The share of goals met: a faint track and an arc from the top, clockwise; at 0 a dot.
Shape {
    id: ring

    property real fraction: 0
    readonly property real radius: (Math.min(width, height) - 2.5) / 2

    implicitWidth: 18
    implicitHeight: 18
    Accessible.ignored: true
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.15)
        strokeWidth: 2.5
        fillColor: "transparent"
        capStyle: ShapePath.FlatCap
        PathAngleArc {
            centerX: ring.width / 2
            centerY: ring.height / 2
            radiusX: ring.radius
            radiusY: ring.radius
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
            centerX: ring.width / 2
            centerY: ring.height / 2
            radiusX: ring.radius
            radiusY: ring.radius
            startAngle: -90
            sweepAngle: 360 * Math.max(ring.fraction, 0.001)
        }
    }
}
