import QtQuick
import QtQuick.Controls
import Nalo

// The page of one unit: its hero picture when there is one, the situation, and a card
// per lesson that opens it. An index outside the course shows an empty page.
Item {
    id: page

    property AppModel app
    property int unitIndex
    readonly property string title: content.valid ? content.title : "Amvi"
    readonly property bool reduceTransparency: ViewEnvironment.reduceTransparency

    objectName: "unitPage"

    UnitPageModel {
        id: content
        app: page.app
        index: page.unitIndex
    }

    StudioLight { anchors.fill: parent }

    Flickable {
        objectName: "unit.scroller"
        anchors.fill: parent
        // The cards scroll under the toolbar, not over it.
        clip: true
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            objectName: "unit.column"
            visible: content.valid
            width: Math.min(page.width, 760)
            x: (page.width - width) / 2
            padding: 20
            spacing: 12

            UnitHero {
                visible: !page.reduceTransparency && content.photograph !== ""
                width: column.width - 40
                photograph: visible ? content.photograph : ""
                number: content.number
                title: content.title
                trailingLabel: content.trailingLabel
            }
            CourseText {
                objectName: "unit.situation"
                width: column.width - 40
                leftPadding: 4
                rightPadding: 4
                bottomPadding: 6
                copy: content.situation
                font: TextStyles.font(TextStyles.Subheadline, -1, page.ViewEnvironment.textScale)
                color: Theme.softInk
            }
            Repeater {
                model: content.lessons
                delegate: LessonCard {
                    required property var modelData
                    objectName: "lesson." + modelData.id
                    width: column.width - 40
                    lesson: modelData
                    onOpen: content.openLesson(modelData.id)
                }
            }
        }
    }
}
