import QtQuick
import Nalo

// One step of every lesson: a symbol in a small disc, a title and a line under it on a
// white tile; tall with the symbol above on the stage (`mac`), one row in the column.
Item {
    id: chip

    property string symbol
    property string title
    property string subtitle
    property bool mac: true
    // The narrow arrangement only: title and subtitle one above the other.
    property bool stacked: false
    // The narrow arrangement's width with title and subtitle side by side on one line.
    readonly property real unstackedWidth: 18 + 34 + 14 + narrowTitle.implicitWidth + 10 + narrowSub.implicitWidth + 18

    implicitWidth: mac ? 185 : 345
    implicitHeight: mac ? 156 : Math.max(64, texts.height + 20)
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ", " + subtitle

    Card {
        anchors.fill: parent
        radius: chip.mac ? 24 : 20
        fill: "#FCFDFE"
        lift: 0.4
    }

    Column {
        visible: chip.mac
        x: 22
        y: 20
        width: chip.width - 44
        height: chip.height - 40

        Rectangle {
            width: 40
            height: 40
            radius: 20
            color: "#F3F5F8"
            Text {
                anchors.centerIn: parent
                text: Symbols.glyph(chip.symbol)
                font.family: Symbols.family
                font.pixelSize: 18
                color: "#1D1D1F"
            }
        }
        Item {
            width: 1
            height: parent.height - 40 - wideTitle.height - wideSub.height
        }
        StageText {
            id: wideTitle
            width: parent.width
            text: chip.title
            base: 21
            weight: 600
            tracking: -0.3
            elide: Text.ElideRight
        }
        StageText {
            id: wideSub
            width: parent.width
            topPadding: 4
            text: chip.subtitle
            base: 14
            color: "#6E6E73"
            elide: Text.ElideRight
        }
    }

    Row {
        id: narrow
        visible: !chip.mac
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: chip.width - 36
        spacing: 14

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            radius: 17
            color: "#F3F5F8"
            Text {
                anchors.centerIn: parent
                text: Symbols.glyph(chip.symbol)
                font.family: Symbols.family
                font.pixelSize: 15
                color: "#1D1D1F"
            }
        }
        // Side by side: the title, at least 10 points, the subtitle at the trailing end;
        // stacked: the title over the subtitle, each wrapping.
        Item {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 48
            height: chip.stacked ? narrowTitle.height + 2 + narrowSub.height
                                 : Math.max(narrowTitle.height, narrowSub.height)
            StageText {
                id: narrowTitle
                width: chip.stacked ? parent.width : implicitWidth
                anchors.verticalCenter: chip.stacked ? undefined : parent.verticalCenter
                text: chip.title
                base: 19
                weight: 600
                tracking: -0.3
                wrapMode: chip.stacked ? Text.Wrap : Text.NoWrap
                probe: "ob.chip." + chip.title
            }
            StageText {
                id: narrowSub
                width: chip.stacked ? parent.width : implicitWidth
                x: chip.stacked ? 0 : parent.width - width
                y: chip.stacked ? narrowTitle.height + 2 : (parent.height - height) / 2
                text: chip.subtitle
                base: 13
                weight: 500
                color: "#6E6E73"
                wrapMode: chip.stacked ? Text.Wrap : Text.NoWrap
                probe: "ob.chipSub." + chip.title
            }
        }
    }
}
