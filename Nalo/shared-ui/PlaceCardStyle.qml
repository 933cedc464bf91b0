import QtQuick
import QtQuick.Templates as T
import Nalo

// The button style of every photo card (unit cards, Talk scene cards): a white card
// rounded by 16 with a hairline border and a soft shadow; it lifts a little under the
// pointer, sinks a little while pressed and shows the accent ring with keyboard focus.
// A disabled card neither lifts nor reacts. The content's photograph rounds its own top
// corners to match.
T.AbstractButton {
    id: card

    readonly property bool reduceMotion: ViewEnvironment.reduceMotion
    readonly property bool lifted: hovered && enabled && !down

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0
    scale: down ? 0.985 : lifted && !reduceMotion ? 1.012 : 1
    Behavior on scale {
        enabled: !card.reduceMotion
        NumberAnimation { duration: card.down ? 100 : 160; easing.type: Easing.OutQuad }
    }
    Accessible.role: Accessible.Button

    background: Item {
        SoftShadow {
            anchors.fill: parent
            cornerRadius: 16
            color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, card.lifted ? 0.16 : 0.07)
            blur: card.lifted ? 14 : 5
            verticalOffset: card.lifted ? 8 : 2
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "white"
        }
    }

    // Over the content: the hairline border and the focus ring.
    Rectangle {
        z: 1
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.08)
    }
    Rectangle {
        z: 1
        visible: card.visualFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: 18
        color: "transparent"
        border.width: 2.5
        border.color: Theme.accent
    }
}
