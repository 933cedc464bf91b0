import QtQuick
import Nalo

// The heading of a lesson step or a review card: a small label, an optional title in
// the given text style and an optional note led by an optional symbol, lined up as the
// caller asks.
Column {
    id: heading

    property string label
    // Empty: no title. Course copy.
    property string title
    // Empty: no note. Course copy.
    property string note
    // A symbol name for Symbols.glyph; empty: none.
    property string noteSymbol
    property int titleStyle: TextStyles.Title2
    // Qt.AlignLeft, Qt.AlignHCenter or Qt.AlignRight.
    property int alignment: Qt.AlignLeft
    readonly property color quiet: ViewEnvironment.quietInk
    readonly property real textScale: ViewEnvironment.textScale

    objectName: "heading"
    spacing: 0

    Text {
        objectName: "heading.label"
        width: heading.width
        text: heading.label
        font: TextStyles.font(TextStyles.Subheadline, 600, heading.textScale)
        color: heading.quiet
        horizontalAlignment: heading.alignment
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        ProbeMark { name: "heading.label" }
        RevealRow {}
    }
    Item {
        id: titleBox
        objectName: "heading.title"
        visible: heading.title !== ""
        width: heading.width
        height: visible ? titleText.implicitHeight + 5 : 0

        MixedText {
            id: titleText
            y: 5
            width: Math.min(implicitWidth, parent.width)
            x: heading.alignment === Qt.AlignHCenter ? (parent.width - width) / 2
               : heading.alignment === Qt.AlignRight ? parent.width - width : 0
            string: heading.title
            style: heading.titleStyle
            weight: 600
            color: Theme.ink
            tracking: -0.5
            horizontalAlignment: heading.alignment === Qt.AlignHCenter ? Text.AlignHCenter : Text.AlignLeft
        }
        ProbeMark { name: titleBox.visible ? "heading.title" : "" }
        // The reveal row comes and goes with the title.
        Loader {
            anchors.fill: parent
            active: titleBox.visible
            sourceComponent: Item { RevealRow {} }
        }
    }
    Item {
        id: noteBox
        objectName: "heading.note"
        visible: heading.note !== ""
        width: heading.width
        height: visible ? noteRow.implicitHeight + 12 : 0
        ProbeMark { name: noteBox.visible ? "heading.note" : "" }
        // The note's reveal row (the note without the space above it) comes and goes with it.
        Loader {
            x: noteRow.x
            y: noteRow.y
            width: noteRow.width
            height: noteRow.height
            active: noteBox.visible
            sourceComponent: Item { RevealRow {} }
        }

        Row {
            id: noteRow
            y: 12
            spacing: heading.noteSymbol !== "" ? 7 : 0
            width: Math.min(implicitWidth, parent.width)
            x: heading.alignment === Qt.AlignHCenter ? (parent.width - width) / 2
               : heading.alignment === Qt.AlignRight ? parent.width - width : 0

            Text {
                visible: heading.noteSymbol !== ""
                text: Symbols.glyph(heading.noteSymbol)
                font.family: Symbols.family
                font.pixelSize: noteText.font.pixelSize
                color: heading.quiet
            }
            CourseText {
                id: noteText
                objectName: "heading.note.text"
                width: Math.min(implicitWidth, heading.width - (heading.noteSymbol !== "" ? 7 + font.pixelSize : 0))
                copy: heading.note
                font: TextStyles.font(TextStyles.Footnote, -1, heading.textScale)
                color: heading.quiet
                ProbeMark { name: noteBox.visible ? "heading.note.text" : "" }
            }
        }
    }
}
