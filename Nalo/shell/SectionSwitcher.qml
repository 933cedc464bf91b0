import QtQuick
import QtQuick.Controls
import Nalo

// The control in the middle of the toolbar that moves between Speak, Talk and Review:
// three capsule segments on a translucent track, a white pill under the selected one
// that slides to a newly selected segment, and the number of review items due on
// Review. Assistive technologies see one tab list named "Section".
Rectangle {
    id: track

    required property AppModel app
    required property RootModel rootModel
    readonly property int selectedIndex: !app ? 0 : app.tab === "talk" ? 1 : app.tab === "review" ? 2 : 0
    readonly property bool reduceMotion: ViewEnvironment.reduceMotion

    objectName: "switcher"
    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    radius: height / 2
    color: Qt.rgba(0.93, 0.93, 0.94, 0.82)
    border.width: 0.5
    border.color: Qt.rgba(0, 0, 0, 0.08)
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Section"

    SoftShadow {
        anchors.fill: pill
        cornerRadius: pill.radius
        color: Qt.rgba(0, 0, 0, 0.12)
        blur: 1.5
        samples: 5
        verticalOffset: 1
    }
    // The pill under the selected segment.
    Rectangle {
        id: pill
        objectName: "switcher.pill"
        readonly property Item target: segments.count === 3 ? segments.itemAt(track.selectedIndex) : null
        x: target ? row.x + target.x : 0
        y: row.y
        width: target ? target.width : 0
        height: row.height
        radius: height / 2
        color: "white"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.06)
        // A spring of 0.32 s that barely overshoots (damping 0.85), none with reduce motion.
        Behavior on x {
            enabled: !track.reduceMotion
            NumberAnimation { duration: 320; easing.type: Easing.OutCubic }
        }
        Behavior on width {
            enabled: !track.reduceMotion
            NumberAnimation { duration: 320; easing.type: Easing.OutCubic }
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2

        Repeater {
            id: segments
            model: [
                {section: "speak", title: "Speak", symbol: "waveform", key: 1},
                {section: "talk", title: "Talk", symbol: "bubble.left", key: 2},
                {section: "review", title: "Review", symbol: "rectangle.on.rectangle", key: 3}
            ]
            delegate: Item {
                id: segment

                required property var modelData
                required property int index
                readonly property bool selected: track.selectedIndex === index
                readonly property bool hovering: hover.hovered
                readonly property string badge: modelData.section === "review" ? track.rootModel.reviewBadge : ""

                objectName: "switcher." + modelData.title
                implicitWidth: content.implicitWidth + 28
                implicitHeight: 26
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: track.rootModel.select(modelData.section)

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.06)
                    visible: segment.hovering && !segment.selected
                }
                Row {
                    id: content
                    anchors.centerIn: parent
                    spacing: 6

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Symbols.glyph(segment.modelData.symbol)
                        font.family: Symbols.family
                        font.pixelSize: 15
                        color: segment.selected || segment.hovering ? Theme.ink : Theme.graphite
                        textFormat: Text.PlainText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: segment.modelData.title
                        font: TextStyles.sizedFont(13, 600, 1)
                        color: segment.selected || segment.hovering ? Theme.ink : Theme.graphite
                        textFormat: Text.PlainText
                    }
                    Rectangle {
                        objectName: "switcher.badge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: segment.badge !== ""
                        width: Math.max(17, badgeText.implicitWidth + 10)
                        height: 17
                        radius: height / 2
                        color: Theme.ink
                        Accessible.role: Accessible.StaticText
                        Accessible.name: segment.badge + " due"

                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: segment.badge
                            font: TextStyles.font(TextStyles.Caption2, 600, 1)
                            color: "white"
                            textFormat: Text.PlainText
                        }
                    }
                }
                HoverHandler { id: hover }
                TapHandler { onTapped: track.rootModel.select(segment.modelData.section) }
                ToolTip.visible: hover.hovered
                ToolTip.delay: 800
                ToolTip.text: modelData.title + " (Ctrl+" + modelData.key + ")"
            }
        }
    }
}
