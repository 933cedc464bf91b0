import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// One porcelain word tile of the café lines.
//   word      the word, in course markup or plain text; its written text shows
//   width, height, fontSize   the tile's size and the word's point size (from the row)
//   flash     0…1: how strongly the blue outline and its glow show
//   off       the word was heard differently: outline at full strength, word in blue
Item {
    id: tile

    property string word
    property real fontSize: 22
    property real flash: 0
    property bool off: false

    readonly property real corner: 0.26 * height

    implicitWidth: 80
    implicitHeight: 48
    Accessible.role: Accessible.StaticText
    Accessible.name: OnboardingArt.tileLabel(word, off)

    PorcelainTile {
        anchors.fill: parent
        size: tile.height
        tileWidth: tile.width
        corner: tile.corner
        Accessible.ignored: true

        Item {
            width: label.implicitWidth * label.scale
            height: label.implicitHeight * label.scale

            Text {
                id: label
                objectName: "onboarding.tile.text"
                transformOrigin: Item.TopLeft
                scale: OnboardingArt.tileFontScale(tile.fontSize)
                font: OnboardingArt.tileFont(tile.fontSize)
                text: OnboardingArt.tileText(tile.word)
                textFormat: Text.PlainText
                color: tile.off ? Theme.accent : Theme.ink
                Accessible.ignored: true
            }
        }
    }

    // The outline, drawn inside the tile's edge, with its soft blue glow.
    Item {
        objectName: "onboarding.tile.outline"
        anchors.fill: parent
        opacity: tile.off ? 1 : Math.max(0, Math.min(tile.flash, 1))
        visible: opacity > 0

        Rectangle {
            id: outline
            anchors.fill: parent
            radius: tile.corner
            color: "transparent"
            border.width: 1.5
            border.color: Theme.accent
        }
        DropShadow {
            anchors.fill: outline
            source: outline
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
            radius: 7
            samples: 15
            transparentBorder: true
        }
    }
}
