import QtQuick
import Nalo

// A segmented control over a SegmentedChoice: one selected segment, the others
// clickable while enabled. Assistive technologies see a tab list. Where it takes the
// keyboard (a sheet's tabs), it is one stop of Tab with the focus ring on the selected
// segment, and Left and Right move the selection as in a desktop tab bar.
Rectangle {
    id: control

    required property SegmentedChoice choice
    property string accessibleName
    property bool takesFocus: false

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 28
    radius: 7
    color: Qt.rgba(0, 0, 0, 0.06)
    activeFocusOnTab: takesFocus
    Accessible.role: Accessible.PageTabList
    Accessible.name: accessibleName
    Keys.onLeftPressed: choice.step(-1)
    Keys.onRightPressed: choice.step(1)

    // Segments light up under the pointer only once it moves.
    PointerMotion {
        id: motion
        item: control
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 0

        Repeater {
            model: control.choice.titles
            delegate: Rectangle {
                id: segment

                required property string modelData
                required property int index
                readonly property bool selected: control.choice.selected === index
                readonly property bool usable: control.choice.usable[index] === true

                objectName: "segment." + modelData
                implicitWidth: label.implicitWidth + 24
                implicitHeight: 24
                radius: 6
                color: selected ? "white" : hover.hovered && motion.moved && usable ? Qt.rgba(0, 0, 0, 0.04) : "transparent"
                border.width: selected ? 0.5 : 0
                border.color: Qt.rgba(0, 0, 0, 0.12)
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: control.choice.pick(index)

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData
                    font: TextStyles.sizedFont(13, segment.selected ? 600 : 500, 1)
                    color: segment.usable ? Theme.ink : Theme.faintInk
                    textFormat: Text.PlainText
                }
                // Only Tab gives the row the keyboard: a click picks without taking it.
                FocusRing {
                    shapeRadius: segment.radius
                    visible: segment.selected && control.activeFocus
                }
                HoverHandler { id: hover }
                TapHandler { onTapped: control.choice.pick(segment.index) }
            }
        }
    }
}
