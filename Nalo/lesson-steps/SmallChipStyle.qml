import QtQuick
import QtQuick.Templates as T
import Nalo

// The small chip of a conversation row's tools: a pale capsule, footnote semibold ink,
// dimmed while pressed. `symbol` draws an icon in place of the text.
T.AbstractButton {
    id: chip

    property string symbol: ""

    focusPolicy: Qt.NoFocus
    leftPadding: 11
    rightPadding: 11
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(28, implicitContentHeight)
    opacity: down ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        text: chip.symbol !== "" ? Symbols.glyph(chip.symbol) : chip.text
        font: chip.symbol !== "" ? Qt.font({ family: Symbols.family, pixelSize: 15 })
                                 : TextStyles.font(TextStyles.Footnote, 600, chip.ViewEnvironment.textScale)
        color: Theme.ink
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: "#F3F5F8"
    }
}
