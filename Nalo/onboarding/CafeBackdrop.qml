import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// The café photograph filling the whole window behind the onboarding stage, softened
// (blurred, a little desaturated, washed with white) as the story moves on and veiled
// when the stage wants it to recede. Every number comes from the scene.
Item {
    id: root

    required property OnboardingScene scene

    clip: true
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        color: "#F2F4F7"
    }
    Item {
        id: photo

        anchors.fill: parent
        visible: false

        Image {
            objectName: "onboarding.cafe.image"
            x: root.scene.photoRect.x
            y: root.scene.photoRect.y
            width: root.scene.photoRect.width
            height: root.scene.photoRect.height
            source: ImageAssets.source(root.scene.photoName)
            fillMode: Image.Stretch
            asynchronous: true
        }
    }
    FastBlur {
        id: blur
        anchors.fill: parent
        source: photo
        radius: root.scene.blur
        transparentBorder: false
        visible: false
    }
    Desaturate {
        anchors.fill: parent
        source: blur
        desaturation: root.scene.desaturation
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, root.scene.washTop) }
            GradientStop { position: 0.45; color: Qt.rgba(1, 1, 1, root.scene.washMiddle) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, root.scene.washBottom) }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "white"
        opacity: root.scene.veil
    }
}
