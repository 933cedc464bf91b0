import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// A card drawn again desaturated in its own place, over a frame with room around it for
// the card's shadow (a raised card's reaches 30 points below it). An effect only
// covers its own frame: one the size of the card (an item's layer, whatever its source
// rectangle) cuts the shadow square under the rounded corners, or squeezes the card
// with its shadow into the card's frame. Put it beside the card, in the same parent.
Desaturate {
    id: greyed

    required property Item card
    // 0 draws the card as it is, without the effect.
    property real amount: 0
    // Pixels per point the card is shown at (the display's, times the stage's scale), so
    // that the greyed card stays sharp.
    property real sharpness: Screen.devicePixelRatio
    readonly property real margin: 32

    visible: amount > 0
    x: card.x - margin
    y: card.y - margin
    width: card.width + 2 * margin
    height: card.height + 2 * margin
    desaturation: amount
    source: ShaderEffectSource {
        sourceItem: greyed.visible ? greyed.card : null
        sourceRect: Qt.rect(-greyed.margin, -greyed.margin, greyed.width, greyed.height)
        textureSize: Qt.size(Math.ceil(greyed.width * greyed.sharpness), Math.ceil(greyed.height * greyed.sharpness))
        hideSource: greyed.visible
        live: true
        smooth: true
    }
}
