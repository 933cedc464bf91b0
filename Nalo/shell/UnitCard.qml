import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// One cell of the Speak home's unit grid: the place's picture, the unit's number,
// title, a sample phrase and its status, with a progress badge once the unit is started.
// A closed unit's card is faded and does nothing.
AbstractButton {
    id: card

    // An entry of SpeakHomeModel.units.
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
    Accessible.name: row.accessibleLabel || ""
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
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 0.5
            border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.08)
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
