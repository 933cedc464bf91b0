import QtQuick
import Nalo

// A phrase's words as still word tiles wrapped into centred lines: sized as on the
// narrow design, grown with the text size, a word heard differently tilted 6°. Its
// height comes from the layout, so that a hidden copy measures as a shown one.
Item {
    id: row

    property var tiles: []
    property string text
    property var off: []
    property bool reduce: false
    property bool probed: false

    implicitHeight: layout.rowHeight

    ColumnTileRowLayout {
        id: layout
        tiles: row.tiles
        text: row.text
        textScale: row.ViewEnvironment.textScale
        width: row.width
    }

    WordFlow {
        width: row.width
        alignment: WordFlow.Center
        spacing: 8
        lineSpacing: 8

        Repeater {
            model: layout.count
            WordTile {
                required property int index
                readonly property bool heardOff: row.off.indexOf(index) >= 0
                word: row.tiles[index]
                // The flow gives each tile its implicit size.
                implicitWidth: layout.widths[index]
                implicitHeight: layout.tileHeight
                fontSize: layout.fontSize
                flash: 0
                off: heardOff
                rotation: heardOff && !row.reduce ? 6 : 0
                ProbeMark { name: row.probed ? "ob.tile." + index : "" }
            }
        }
    }
}
