import QtQuick
import QtQuick.Controls
import Nalo

// The frame of a Review card: its content, then its controls, scrolling together.
Flickable {
    id: root

    default property alias content: column.data

    contentWidth: width
    contentHeight: column.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        width: root.width
    }
}
