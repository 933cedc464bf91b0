import QtQuick
import QtQuick.Templates as T
import Nalo

// A small mist capsule button, its label maybe led by a symbol.
T.AbstractButton {
    id: control

    // A symbol name of the one symbol map, drawn before the label.
    property alias symbol: look.symbol
    // Colours symbol and label instead of the ink while set.
    property alias tint: look.tint

    MiniButtonStyle {
        id: look
        pressed: control.down
        textScale: control.ViewEnvironment.textScale
    }

    focusPolicy: Qt.NoFocus
    leftPadding: look.horizontalPadding
    rightPadding: look.horizontalPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight + topPadding + bottomPadding, look.minimumHeight)
    opacity: look.opacity

    contentItem: ButtonLabel {
        text: control.text
        glyph: look.glyph
        font: look.labelFont
        symbolFont: look.symbolFont
        symbolSpacing: look.symbolSpacing
        color: look.foreground
    }

    background: Rectangle {
        radius: height / 2
        color: look.fill
    }
}
