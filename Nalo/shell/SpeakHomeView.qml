import QtQuick
import QtQuick.Controls
import Nalo

// The Speak section's root: the notice when progress or settings can't be saved, the
// card of the lesson to take next (or the every-lesson-done message), the first-coffee
// replay, and the grid of unit cards.
Item {
    id: home

    property AppModel app
    property string title: "Amvi"
    readonly property bool reduceTransparency: ViewEnvironment.reduceTransparency

    objectName: "speakHome"

    SpeakHomeModel {
        id: content
        app: home.app
        width: home.width
    }

    StudioLight { anchors.fill: parent }

    Flickable {
        id: scroller
        objectName: "home.scroller"
        anchors.fill: parent
        // The cards scroll under the toolbar, not over it.
        clip: true
        contentWidth: width
        contentHeight: column.height + 24 + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            // Set once the column has placed the grid: until then the grid's own place
            // in the page is not known.
            property bool placed: false
            x: content.sideMargin
            y: 24
            width: content.contentWidth
            onPositioningComplete: {
                placed = true
                grid.makeNear()
            }

            Row {
                objectName: "home.notice"
                visible: home.app !== null && home.app.saveNotice !== ""
                spacing: 6
                bottomPadding: 10
                Text {
                    text: Symbols.glyph("exclamationmark.circle")
                    font.family: Symbols.family
                    font.pixelSize: 14
                    color: Theme.softInk
                }
                Text {
                    text: home.app !== null ? home.app.saveNotice : ""
                    font: TextStyles.font(TextStyles.Footnote, -1, home.ViewEnvironment.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                }
            }
            ContinueCard {
                objectName: "home.continue"
                visible: content.hasCurrent
                width: hasPhotograph ? column.width : Math.min(column.width, 440)
                current: content.current
                showPhotograph: !home.reduceTransparency
                onOpen: content.openLesson(content.current.lessonID)
            }
            Column {
                objectName: "home.done"
                visible: !content.hasCurrent
                width: column.width
                spacing: 4
                Text {
                    width: parent.width
                    text: "Every lesson is done"
                    font: TextStyles.font(TextStyles.Title2, 600, home.ViewEnvironment.textScale)
                    color: Theme.ink
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    text: "Review keeps what you learned fresh. More units are on the way."
                    font: TextStyles.font(TextStyles.Body, -1, home.ViewEnvironment.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
            }
            Item {
                visible: home.app !== null && home.app.firstCoffeeSkipped
                width: firstCoffee.implicitWidth
                height: firstCoffee.implicitHeight + 14
                PillButton {
                    id: firstCoffee
                    objectName: "home.firstCoffee"
                    y: 14
                    small: true
                    symbol: "cup.and.saucer"
                    text: "Your first coffee"
                    onClicked: content.replayOnboarding()
                }
            }
            Text {
                objectName: "home.units"
                topPadding: 34
                bottomPadding: 14
                text: "Units"
                font: TextStyles.font(TextStyles.Title3, 600, home.ViewEnvironment.textScale)
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Grid {
                id: grid
                objectName: "home.grid"
                columns: content.columns
                columnSpacing: 20
                rowSpacing: 20
                readonly property real cellWidth: (column.width - columnSpacing * (columns - 1)) / Math.max(columns, 1)
                // The height of a card, taken from the first one made.
                property real cardHeight: cellWidth / 1.6 + 96
                // Cards are made as they come near the view (a quarter of a screen ahead), and
                // their pictures decoded then; a card once made stays. Until then a cell
                // holds a card's height, so the grid's rows and the scroll length hold.
                // Rows are found from the cells' indexes, as cards are all of a height:
                // the cells' own places may not be set yet.
                function makeNear() {
                    if (!column.placed)
                        return
                    const reach = scroller.contentY + scroller.height * 1.25 - grid.y - column.y
                    for (let i = 0; i < cells.count; ++i) {
                        const cell = cells.itemAt(i)
                        if (cell && Math.floor(i / columns) * (cardHeight + rowSpacing) < reach)
                            cell.made = true
                    }
                }

                Repeater {
                    id: cells
                    model: content.units
                    onItemAdded: grid.makeNear()
                    delegate: Item {
                        id: cell
                        required property var modelData
                        property bool made: false
                        width: grid.cellWidth
                        height: slot.item ? slot.item.implicitHeight : grid.cardHeight

                        Loader {
                            id: slot
                            active: cell.made
                            width: cell.width
                            onLoaded: grid.cardHeight = item.implicitHeight
                            sourceComponent: UnitCard {
                                objectName: "home.unit." + cell.modelData.index
                                row: cell.modelData
                                showPhotograph: !home.reduceTransparency
                                onOpen: content.openUnit(cell.modelData.index)
                            }
                        }
                    }
                }
            }
        }
    }

    Connections {
        target: scroller
        function onContentYChanged() { grid.makeNear() }
        function onHeightChanged() { grid.makeNear() }
    }

    // Each time the home comes on screen, a return from a unit page included.
    StackView.onActivated: content.appeared()
}
