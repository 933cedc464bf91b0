import QtQuick
import QtQuick.Controls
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

    // The flickable keeps the whole area (its scrolling and coordinates are the area's);
    // where layer effects draw, it is clipped to the part between the fade bands, which
    // the two edges draw again fading.
    readonly property bool fades: GraphicsInfo.api !== GraphicsInfo.Software

    Item {
        id: clipped
        y: root.fades ? root.topFade : 0
        width: root.width
        height: root.fades ? root.height - root.topFade - root.bottomFade : root.height
        clip: root.fades
        // The bands still take the pointer: wheel and drag there move the flickable.
        containmentMask: root

        Flickable {
            id: flick
            objectName: "scroll"
            y: -clipped.y
            width: root.width
            height: root.height
            contentWidth: width
            contentHeight: revealed.height
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            // Where the edges fade, the parent does the clipping.
            clip: !root.fades
            ScrollBar.vertical: ScrollBar { policy: flick.contentHeight > flick.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

            // The reveal's space is the whole scrolled content, paddings included: its
            // frames are the flickable's content positions, and its height the range the
            // flickable scrolls over.
            Item {
                id: revealed
                width: flick.width
                height: column.y + column.height + root.bottomPadding
                RevealContent {}

                Column {
                    id: column
                    objectName: root.contentProbe
                    x: root.horizontalPadding
                    y: root.topPadding
                    width: flick.width - 2 * root.horizontalPadding
                }
            }
        }
    }

    EdgeFade {
        visible: root.fades && root.topFade > 0
        width: root.width
        height: root.topFade
        source: flick
        band: Qt.rect(0, 0, root.width, root.topFade)
        atTop: true
    }
    EdgeFade {
        visible: root.fades && root.bottomFade > 0
        y: root.height - root.bottomFade
        width: root.width
        height: root.bottomFade
        source: flick
        band: Qt.rect(0, root.height - root.bottomFade, root.width, root.bottomFade)
    }

    RevealsResult {
        id: reveal
        flickable: flick
    }
}
