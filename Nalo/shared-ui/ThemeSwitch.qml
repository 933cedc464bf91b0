import QtQuick
import QtQuick.Templates as T
import Nalo

// An on/off switch in the program's look: a capsule track, accent while on, with a
// white knob that slides. Its text, when set, stands before it; without one, callers
// name it for assistive technologies through Accessible.name.
T.Switch {
    id: control

    readonly property real textScale: ViewEnvironment.textScale

    // The label's width holds the track beside it.
    implicitWidth: leftPadding + Math.max(implicitContentWidth, implicitIndicatorWidth) + rightPadding
    implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight) + topPadding + bottomPadding
    padding: 2
    spacing: 12
    font: TextStyles.font(TextStyles.Body, 400, textScale)

    indicator: Rectangle {
        id: track
        x: control.width - width - control.rightPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 38
        implicitHeight: 22
        radius: height / 2
        color: control.checked ? Theme.accent : Theme.rule
        opacity: control.enabled ? 1 : 0.5
        Behavior on color {
            enabled: !control.ViewEnvironment.reduceMotion
            ColorAnimation { duration: 150 }
        }
        // The keyboard focus shows as a ring around the track.
        FocusRing {
            shapeRadius: track.radius
            visible: control.visualFocus
        }
        SoftShadow {
            anchors.fill: knob
            cornerRadius: knob.radius
            color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.22)
            blur: 2
            verticalOffset: 1
        }
        Rectangle {
            id: knob
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: control.down ? Theme.mist : "white"
            Behavior on x {
                enabled: !control.ViewEnvironment.reduceMotion && !control.down
                NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
            }
        }
    }

    ReturnAsSpace { control: control }

    contentItem: Text {
        rightPadding: control.text !== "" ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: control.enabled ? Theme.ink : Theme.faintInk
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
