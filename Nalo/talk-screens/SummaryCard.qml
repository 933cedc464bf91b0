import QtQuick
import Nalo

// A card of the summary: its title over its rows, on white.
Rectangle {
    id: card

    property string title
    default property alias rows: body.data
    readonly property real inner: width - 32

    radius: 20
    color: Qt.rgba(1, 1, 1, 0.9)
    height: column.implicitHeight

    Column {
        id: column
        width: parent.width
        padding: 16
        spacing: 10
        Text {
            text: card.title
            font: TextStyles.font(TextStyles.Subheadline, 600, card.ViewEnvironment.textScale)
            color: Theme.softInk
            textFormat: Text.PlainText
        }
        Column {
            id: body
            width: card.inner
            spacing: 10
        }
    }
}
