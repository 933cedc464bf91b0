import QtQuick
import QtQuick.Templates as T
import Nalo

// A pop-up menu picker in the program's look: a white rounded field with the chosen
// title and a chevron, opening a white list whose chosen row carries a check. The
// keyboard works as in any picker (arrows, Space or Return to open, Escape to close).
T.ComboBox {
    id: control

    readonly property real textScale: ViewEnvironment.textScale

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 10
    rightPadding: 10 + chevron.width + 6
    font: TextStyles.font(TextStyles.Body, 400, textScale)
    Accessible.name: displayText

    ReturnAsSpace { control: control }

    contentItem: Text {
        text: control.displayText
        font: control.font
        color: control.enabled ? Theme.ink : Theme.faintInk
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    indicator: Text {
        id: chevron
        x: control.width - width - 8
        y: (control.height - height) / 2
        text: Symbols.glyph("chevron.down")
        font.family: Symbols.family
        font.pixelSize: 16
        color: Theme.softInk
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 28
        radius: 7
        color: control.down || control.popup.visible ? Theme.mist : "white"
        border.width: 0.5
        border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.18)
        FocusRing {
            shapeRadius: parent.radius
            visible: control.visualFocus
        }
    }

    delegate: T.ItemDelegate {
        id: row

        required property int index
        required property var modelData

        width: ListView.view.width
        implicitHeight: Math.max(28, label.implicitHeight + 8)
        highlighted: control.highlightedIndex === index
        leftPadding: 28
        rightPadding: 12
        text: modelData
        Accessible.name: modelData

        contentItem: Text {
            id: label
            text: row.text
            font: control.font
            color: row.highlighted ? "white" : Theme.ink
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
        }
        background: Rectangle {
            radius: 5
            color: row.highlighted ? Theme.accent : "transparent"
            Text {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: control.currentIndex === row.index
                text: Symbols.glyph("checkmark")
                font.family: Symbols.family
                font.pixelSize: 14
                color: row.highlighted ? "white" : Theme.ink
            }
        }
    }

    popup: T.Popup {
        y: control.height + 4
        width: control.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 4

        contentItem: ListView {
            id: list
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            interactive: false
        }

        background: Item {
            SoftShadow {
                anchors.fill: sheet
                cornerRadius: sheet.radius
                color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.18)
                blur: 8
                verticalOffset: 3
            }
            Rectangle {
                id: sheet
                anchors.fill: parent
                radius: 8
                color: "white"
                border.width: 0.5
                border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.14)
            }
        }
    }
}
