import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// The scrolling column of a lesson step: the content column (the reveal registry's
// content) in a vertical Flickable that bounces only when the content is taller than
// it, with the reveal scroller on it and the content fading out over the bottom band
// and, when `topFade` is set, the top band.
Item {
    id: root

    default property alias content: column.data
    property alias flickable: flick
    property alias column: column
    property alias reveal: reveal
    property real topFade: 12
    property real bottomFade: 22
    property real horizontalPadding: 20
    property real topPadding: 14
    property real bottomPadding: 30
    property string contentProbe: ""

    Flickable {
        id: flick
        objectName: "scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.height + root.bottomPadding
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: flick.contentHeight > flick.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        layer.enabled: true
        layer.effect: OpacityMask { maskSource: mask }

        Column {
            id: column
            objectName: root.contentProbe
            x: root.horizontalPadding
            y: root.topPadding
            width: flick.width - 2 * root.horizontalPadding
            RevealContent {}
        }
    }

    RevealsResult {
        id: reveal
        flickable: flick
    }

    Item {
        id: mask
        anchors.fill: parent
        visible: false
        layer.enabled: true

        TopFadeBand {
            width: parent.width
            height: root.topFade
            visible: root.topFade > 0
        }
        Rectangle {
            y: root.topFade
            width: parent.width
            height: parent.height - root.topFade - root.bottomFade
            color: "black"
        }
        BottomFadeBand {
            y: parent.height - root.bottomFade
            width: parent.width
            height: root.bottomFade
        }
    }
}
