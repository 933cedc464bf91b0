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

    property alias text: rowLayout.text
    property var words: rowLayout.words
    property alias styleHeight: rowLayout.styleHeight
    property alias styleFontSize: rowLayout.styleFontSize
    property alias padding: rowLayout.padding
    property alias canvas: rowLayout.canvas
    property alias margin: rowLayout.margin
    property alias shrunk: rowLayout.shrunk
    property alias rowScale: rowLayout.scale
    property var flashes: []
    property var off: []
    readonly property TileRowLayout layout: rowLayout
    readonly property int count: Math.min(rowLayout.count, words ? words.length : 0)

    implicitWidth: rowLayout.canvas
    implicitHeight: rowLayout.height

    TileRowLayout {
        id: rowLayout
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
            objectName: "onboarding.rowTile." + index
            x: rowLayout.xs[index]
            width: rowLayout.widths[index]
            height: rowLayout.height
            fontSize: rowLayout.fontSize * rowLayout.scale
            word: row.words[index]
            flash: row.flashes && index < row.flashes.length ? row.flashes[index] : 0
            off: row.off ? row.off.indexOf(index) >= 0 : false
        }
    }
}
