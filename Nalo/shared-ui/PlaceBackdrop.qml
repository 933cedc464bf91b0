import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// The full-window backdrop of a place: its wide photograph blurred, a little
// desaturated and veiled in white; the plain light backdrop when there is no place,
// no picture of it, or Reduce Transparency is on. The blurred picture is drawn once
// per place and size and kept, not redrawn every frame.
Item {
    id: root

    // The place's raw name; empty for none.
    property string place

    readonly property string photograph: PlaceArt.backdrop(place, ViewEnvironment.reduceTransparency)

    Accessible.ignored: true

    StudioLight {
        anchors.fill: parent
        visible: root.photograph === "" || !fill.showsPhotograph
    }
    Item {
        anchors.fill: parent
        visible: root.photograph !== "" && fill.showsPhotograph
        clip: true
        // On while there is a place to show, not while it is visible: a resize reloads
        // the picture at its new size, which hides this item for a moment, and a layer
        // turned off then frees its texture source in the middle of the resize that
        // still notifies it.
        layer.enabled: root.photograph !== ""

        PlaceFill {
            id: fill
            anchors.fill: parent
            photograph: root.photograph
            aspect: PlaceArt.wideAspect
            focusPoint: PlaceArt.wideFocus(root.place)
        }
        // The sharp picture is kept out of sight through the effect source rather than by
        // hiding it: a hidden picture that finishes loading late never reaches the blur.
        ShaderEffectSource {
            id: sharp
            anchors.fill: parent
            sourceItem: fill
            hideSource: true
            visible: false
        }
        FastBlur {
            id: blur
            anchors.fill: parent
            source: sharp
            radius: PlaceArt.blurRadius(root.place)
            // Opaque: the edges do not fade out.
            transparentBorder: false
            visible: false
        }
        Desaturate {
            anchors.fill: parent
            source: blur
            desaturation: 0.15
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.86) }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.78) }
                GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.78) }
            }
        }
    }
}
