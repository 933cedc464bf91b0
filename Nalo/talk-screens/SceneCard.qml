import QtQuick
import Nalo

// One scene of the Talk list: the place's picture, a tick once done, the partner's avatar
// over the picture's edge, the title and the status. A closed scene's card is greyed and
// does nothing.
PlaceCardStyle {
    id: card

    // An entry of TalkListModel.rows.
    property var row: ({})
    property bool showPhotograph: true
    readonly property bool isOpen: row.isOpen === true
    signal open()

    enabled: isOpen
    Accessible.name: (row.title || "") + ". " + (row.status || "")
    onClicked: open()

    contentItem: Column {
        id: body

        CardPhoto {
            width: card.width
            height: implicitHeight
            photograph: card.showPhotograph ? card.row.photograph || "" : ""
            open: card.isOpen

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
