import QtQuick
import Nalo

// One section of a settings pane: an optional header, its rows on a white group, and a
// footer text under it.
Column {
    id: section

    property string header
    property string probe
    property bool showsHeader: true
    property string footer
    // Anything shown under the footer text (the privacy link).
    property alias footerExtra: extra.data
    default property alias rows: group.data

    width: parent ? parent.width : 0
    spacing: 6

    Text {
        objectName: section.probe + ".header"
        visible: section.showsHeader
        leftPadding: 4
        text: section.header
        font: TextStyles.font(TextStyles.Headline, -1, section.ViewEnvironment.textScale)
        color: Theme.ink
        textFormat: Text.PlainText
    }
    Rectangle {
        width: section.width
        height: group.implicitHeight
        radius: 8
        color: "white"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.1)
        Column {
            id: group
            width: parent.width
        }
    }
    Text {
        objectName: section.probe + ".footer"
        visible: section.footer !== ""
        width: section.width
        leftPadding: 4
        rightPadding: 4
        text: section.footer
        font: TextStyles.font(TextStyles.Callout, -1, section.ViewEnvironment.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    Item {
        id: extra
        width: section.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
}
