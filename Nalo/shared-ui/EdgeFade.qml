import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// One edge of a scrolling area whose content fades out there: a copy of `band` (in
// `source`'s coordinates) of the source, drawn with its content fading out towards the
// area's edge. The owner clips the source itself away from the band, so the content is
// drawn once everywhere and only the band goes through an offscreen texture: a mask
// over the whole area would make the renderer shade every pixel of it again each frame.
Item {
    id: root

    required property Item source
    required property rect band
    // Fades out towards the top edge (else towards the bottom edge).
    property bool atTop: false

    ShaderEffectSource {
        id: copy
        anchors.fill: parent
        sourceItem: root.source
        sourceRect: root.band
        visible: false
    }
    Item {
        id: mask
        anchors.fill: parent
        visible: false
        TopFadeBand { anchors.fill: parent; visible: root.atTop }
        BottomFadeBand { anchors.fill: parent; visible: !root.atTop }
    }
    OpacityMask {
        anchors.fill: parent
        source: copy
        maskSource: mask
    }
}
