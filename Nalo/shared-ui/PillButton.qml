import QtQuick
import QtQuick.Templates as T
import Nalo

// A white capsule button with a one-line label, maybe led by a symbol, accent while active.
T.AbstractButton {
    id: control

    property bool small: false
    property bool active: false
    // An explicit label size in points; 0 lets the text style decide.
    property real size: 0
    // A symbol name of the one symbol map, drawn before the label.
    property alias symbol: look.symbol
    // Colours symbol and label instead of the style's ink or accent while set.
    property alias tint: look.tint

    PillButtonStyle {
        id: look
        small: control.small
        active: control.active
        size: control.size
        pressed: control.down
        textScale: control.ViewEnvironment.textScale
    }

    // Buttons leave the keyboard where it is (Space talks); one that a caller lets take
    // it (a sheet's Done) shows the focus ring and answers Return or Enter as Space.
    focusPolicy: Qt.NoFocus
    leftPadding: look.horizontalPadding
    rightPadding: look.horizontalPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight + topPadding + bottomPadding, look.minimumHeight)
    opacity: look.opacity

    ReturnAsSpace { control: control }

    contentItem: ButtonLabel {
        text: control.text
        glyph: look.glyph
        font: look.labelFont
        symbolFont: look.symbolFont
        symbolSpacing: look.symbolSpacing
        color: look.foreground
        minimumScale: look.minimumScale
    }

    background: Item {
        SoftShadow {
            anchors.fill: capsule
            cornerRadius: capsule.radius
            color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.1)
            blur: 4
            verticalOffset: 2
        }
        Rectangle {
            id: capsule
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.92)
            border.width: 0.5
            border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.08)
        }
        FocusRing {
            shapeRadius: capsule.radius
            visible: control.visualFocus
        }
    }
}
