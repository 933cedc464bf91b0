import QtQuick
import Nalo

// One cell of the Speak home's unit grid: the place's picture, the unit's number,
// title, a sample phrase and its status, with a progress badge once the unit is started.
// A closed unit's card is faded and does nothing.
PlaceCardStyle {
    id: card

    // An entry of SpeakHomeModel.units.
    property var row: ({})
    property bool showPhotograph: true
    readonly property bool isOpen: row.isOpen === true
    signal open()

    enabled: isOpen
    Accessible.name: row.accessibleLabel || ""
    onClicked: open()

    contentItem: Column {
        CardPhoto {
            width: card.width
            height: implicitHeight
            photograph: card.showPhotograph ? card.row.photograph || "" : ""
            open: card.isOpen

            Rectangle {
                objectName: "unit.badge"
                visible: card.isOpen && card.row.badge !== "none"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 10
                width: 36
                height: 36
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.92)
                UnitBadge {
                    anchors.centerIn: parent
                    size: 26
                    kind: card.row.badge || "none"
                    fraction: card.row.fraction || 0
                    number: card.row.number || 0
                }
            }
        }
        Column {
            width: card.width
            leftPadding: 14
            rightPadding: 14
            topPadding: 12
            bottomPadding: 14
            spacing: 4

            Text {
                text: "Unit " + (card.row.number || 0)
                font: TextStyles.font(TextStyles.Caption, 600, card.ViewEnvironment.textScale)
                color: Theme.softInk
                textFormat: Text.PlainText
            }
            Text {
                width: card.width - 28
                text: card.row.title || ""
                font: TextStyles.font(TextStyles.Headline, -1, card.ViewEnvironment.textScale)
                color: card.isOpen ? Theme.ink : Theme.softInk
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                width: card.width - 28
                height: phrase.implicitHeight
                clip: true
                JapaneseText {
                    id: phrase
                    objectName: "home.unit." + (card.row.index || 0) + ".phrase"
                    width: parent.width
                    words: card.row.phrase ? card.row.phrase.words : []
                    joinsParticles: card.row.phrase ? card.row.phrase.joinsParticles : false
                    romaji: card.row.phrase ? card.row.phrase.romaji : null
                    size: 14
                    weight: 400
                    color: card.isOpen ? Theme.graphite : Theme.softInk
                }
            }
            Text {
                topPadding: 2
                text: card.row.caption || ""
                font: TextStyles.font(TextStyles.Caption, -1, card.ViewEnvironment.textScale)
                color: Theme.softInk
                textFormat: Text.PlainText
            }
        }
    }
}
