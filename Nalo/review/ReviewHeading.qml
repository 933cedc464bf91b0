import QtQuick
import Nalo

// Stand-in for the lesson's step heading until that one is shared: a quiet label over
// a centred title.
Column {
    id: root

    property string label
    property string title

    spacing: 6

    Text {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.label
        font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
    }
    Text {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.title
        font: TextStyles.font(TextStyles.Title, 700, root.ViewEnvironment.textScale)
        color: Theme.ink
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
