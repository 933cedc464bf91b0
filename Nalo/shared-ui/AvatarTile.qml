import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// A round porcelain tile with a speaker's portrait, else the initial, else the neutral
// person mark.
PorcelainTile {
    id: root

    property string initial
    // An image asset name (ImageAssets.portraitName of the speaker), empty for none.
    property string portrait

    size: 40
    Accessible.ignored: true

    Image {
        id: photo
        anchors.centerIn: parent
        visible: root.portrait !== ""
        width: root.size - 3
        height: width
        source: root.portrait !== "" ? ImageAssets.source(root.portrait) : ""
        sourceSize: Qt.size(width * 2, height * 2)
        fillMode: Image.PreserveAspectCrop
        // Follows the portrait, not the visibility, which changes while the window lays out.
        layer.enabled: root.portrait !== ""
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: photo.width
                height: photo.height
                radius: width / 2
            }
        }
    }
    Text {
        anchors.centerIn: parent
        visible: root.portrait === "" && root.initial !== ""
        text: root.initial
        font: TextStyles.sizedFont(root.size * 0.42, 600, 1)
        color: Theme.ink
        textFormat: Text.PlainText
    }
    PersonMark {
        anchors.centerIn: parent
        visible: root.portrait === "" && root.initial === ""
        width: root.size - 3
        height: width
    }
}
