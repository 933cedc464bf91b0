import QtQuick
import QtQuick.Controls
import Nalo

// The Speak section's root: the notice when progress can't be saved, the card of the
// lesson to take next (or the every-lesson-done message), the first-coffee replay, and
// the grid of unit cards.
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
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 24 + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: content.sideMargin
            y: 24
            width: content.contentWidth

            Row {
                objectName: "home.notice"
                visible: home.app !== null && home.app.progressSaveFailed
                spacing: 6
                bottomPadding: 10
                Text {
                    text: Symbols.glyph("exclamationmark.circle")
                    font.family: Symbols.family
                    font.pixelSize: 14
                    color: Theme.softInk
                }
                Text {
                    text: "Your progress can\u2019t be saved right now."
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
                    text: Symbols.glyph("cup.and.saucer") + "  Your first coffee"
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

                Repeater {
                    model: content.units
                    delegate: UnitCard {
                        required property var modelData
                        objectName: "home.unit." + modelData.index
                        width: grid.cellWidth
                        row: modelData
                        showPhotograph: !home.reduceTransparency
                        onOpen: content.openUnit(modelData.index)
                    }
                }
            }
        }
    }

    // Each time the home comes on screen, a return from a unit page included.
    StackView.onActivated: content.appeared()
}
