import QtQuick
import Nalo

// A place photograph drawn to its frame: cropped around the photograph's focus point,
// its corners rounded by `radii` (top left, top right, bottom right, bottom left) and
// its colour at `saturation`, from one picture made at the frame's size on the image
// thread. The last picture stays until the next size is ready, so a resize never
// blinks. Without a photograph, or for a missing one, nothing is drawn and whatever the
// caller put behind shows.
Item {
    id: root

    // The image asset name; empty for none.
    property string photograph
    // The picture's width over its height.
    property real aspect: 1
    property var radii: [0, 0, 0, 0]
    property real saturation: 1

    readonly property url wanted: photograph !== ""
                                  ? ImageAssets.photoSource(photograph, width, height, aspect, radii, saturation,
                                                            Screen.devicePixelRatio)
                                  : ""
    property Image shown: null
    readonly property bool showsPhotograph: shown !== null

    // The picture not on show takes the next address. When it already holds it (a
    // resize there and back) it is shown at once: setting the same address again
    // loads nothing, so no change of status would ever show it.
    function load() {
        if (wanted.toString() === "")
            shown = null
        const spare = shown === first ? second : first
        if (spare.source === wanted && spare.status === Image.Ready)
            shown = spare
        else
            spare.source = wanted
    }

    Accessible.ignored: true
    onWantedChanged: load()
    Component.onCompleted: load()

    Image {
        id: first
        anchors.fill: parent
        asynchronous: true
        visible: root.shown === first
        onStatusChanged: if (status === Image.Ready) root.shown = first
    }
    Image {
        id: second
        anchors.fill: parent
        asynchronous: true
        visible: root.shown === second
        onStatusChanged: if (status === Image.Ready) root.shown = second
    }
    ProbeMark {
        name: root.photograph !== "" ? "fill." + root.photograph : ""
    }
}
