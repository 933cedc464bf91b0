import QtQuick
import Nalo

// One word tile of a stage row where its flight puts it this frame.
Item {
    id: tile

    // A TilePlacement of the stage model.
    property var at
    property string word
    property int index: 0

    visible: at.present && at.opacity > 0
    x: at.x
    y: at.y
    width: at.width
    height: at.height
    opacity: at.opacity
    rotation: at.rotation
    transform: Scale {
        origin.x: tile.width / 2
        origin.y: tile.height / 2
        xScale: tile.at.scaleX
        yScale: tile.at.scaleY
    }

    WordTile {
        objectName: "ob.tile." + tile.index
        anchors.fill: parent
        word: tile.word
        fontSize: tile.at.fontSize
        flash: tile.at.flash
        off: tile.at.off
    }
}
