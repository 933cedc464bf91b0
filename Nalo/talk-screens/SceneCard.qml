import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// One scene of the Talk list: the place's picture, a tick once done, the partner's avatar
// over the picture's edge, the title and the status. A closed scene's card is greyed and
// does nothing.
AbstractButton {
    id: card

    // An entry of TalkListModel.rows.
    property var row: ({})
    property bool showPhotograph: true
    readonly property bool isOpen: row.isOpen === true
    readonly property bool reduceMotion: ViewEnvironment.reduceMotion
    readonly property bool lifted: hovered && enabled && !down
    signal open()

    enabled: isOpen
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    implicitHeight: body.implicitHeight
    scale: down ? 0.985 : lifted && !reduceMotion ? 1.012 : 1
    Behavior on scale {
        enabled: !card.reduceMotion
        NumberAnimation { duration: card.down ? 100 : 160; easing.type: Easing.OutQuad }
    }
    Accessible.role: Accessible.Button
    Accessible.name: (row.title || "") + ". " + (row.status || "")
    onClicked: open()

    background: Item {
        DropShadow {
            anchors.fill: face
            source: face
            transparentBorder: true
            color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, card.lifted ? 0.16 : 0.07)
            radius: card.lifted ? 14 : 5
            verticalOffset: card.lifted ? 8 : 2
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 16
            color: "white"
        }
        Rectangle {
            visible: card.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: 18
            color: "transparent"
            border.width: 2.5
            border.color: Theme.accent
        }
    }

    contentItem: Column {
        id: body

        Item {
            id: photo
            width: card.width
            height: width / 1.6
            Accessible.ignored: true

            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Theme.mist
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 16
                color: Theme.mist
            }
            PlaceFill {
                anchors.fill: parent
                visible: card.showPhotograph && (card.row.photograph || "") !== ""
                photograph: visible ? card.row.photograph : ""
                aspect: 4 / 3
                opacity: card.isOpen ? 1 : 0.55
            }
            Rectangle {
                objectName: "talk.done"
                visible: card.row.isDone === true
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 10
                width: 34
                height: 34
                radius: 17
                color: Qt.rgba(1, 1, 1, 0.92)
                CheckDot {
                    anchors.centerIn: parent
                    size: 24
                }
            }
        }
        Item {
            width: card.width
            height: text.implicitHeight

            AvatarTile {
                x: 14
                y: 10 - 26
                size: 40
                initial: card.row.initial || ""
                portrait: card.row.portrait || ""
                opacity: card.isOpen ? 1 : 0.6
            }
            Column {
                id: text
                x: 14 + 40 + 12
                width: card.width - x - 14
                topPadding: 10
                bottomPadding: 14
                spacing: 3

                Text {
                    width: parent.width
                    text: card.row.title || ""
                    font: TextStyles.font(TextStyles.Headline, -1, card.ViewEnvironment.textScale)
                    color: card.isOpen ? Theme.ink : Theme.softInk
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "talk.status"
                    width: parent.width
                    text: card.row.status || ""
                    font: TextStyles.font(TextStyles.Caption, -1, card.ViewEnvironment.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }
            }
        }
    }
}
