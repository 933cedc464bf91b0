import QtQuick
import Nalo

// A line of the café exchange as a row of word tiles, laid out by the row layout and
// centred in its canvas; the item is the canvas wide and the tiles high.
//   text       the line, in course markup or plain text
//   words      the words to show (default the line's own); at most as many tiles as both have
//   styleHeight, styleFontSize, padding, canvas, margin, shrunk   the row's style
//   rowScale   1, or the style's shrunk scale
//   flashes    per tile, 0…1, how strongly its outline shows (missing entries 0)
//   off        indices of the words heard differently
Item {
    id: row

    property alias text: layout.text
    property var words: layout.words
    property alias styleHeight: layout.styleHeight
    property alias styleFontSize: layout.styleFontSize
    property alias padding: layout.padding
    property alias canvas: layout.canvas
    property alias margin: layout.margin
    property alias shrunk: layout.shrunk
    property alias rowScale: layout.scale
    property var flashes: []
    property var off: []
    readonly property TileRowLayout layout: layout
    readonly property int count: Math.min(layout.count, words ? words.length : 0)

    implicitWidth: layout.canvas
    implicitHeight: layout.height

    TileRowLayout {
        id: layout
        // The wide stage's style unless the caller gives another.
        styleHeight: 72
        styleFontSize: 34
        padding: 18
        canvas: 1000
        margin: 80
        shrunk: 0.7
    }

    Repeater {
        model: row.count

        WordTile {
            required property int index
            objectName: "ob.tile." + index
            x: layout.xs[index]
            width: layout.widths[index]
            height: layout.height
            fontSize: layout.fontSize * layout.scale
            word: row.words[index]
            flash: row.flashes && index < row.flashes.length ? row.flashes[index] : 0
            off: row.off ? row.off.indexOf(index) >= 0 : false
        }
    }
}
