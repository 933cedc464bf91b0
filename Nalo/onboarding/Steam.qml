import QtQuick
import Nalo

// Three wisps of steam that draw themselves upward, rise and fade, a third of a cycle
// apart, in an 80 × 80 design box stretched to the item.
//   t        seconds since the steam started (nothing shows until then)
//   reduce   Reduce Motion: the wisps stay whole and still, only their opacity moves
//   detail   any scale the caller draws it at beyond the stage's, for sharp strokes
Item {
    id: steam

    property real t: 0
    property bool reduce: false
    property real detail: 1

    readonly property real s: width / 80

    implicitWidth: 80
    implicitHeight: 80
    Accessible.ignored: true

    Repeater {
        model: 3

        TrimmedStroke {
            required property int index
            objectName: "onboarding.wisp." + index
            width: steam.width
            height: steam.height
            y: -OnboardingArt.wispRise(index, steam.t, steam.reduce) * steam.s
            viewBox: Qt.size(80, 80)
            textureSize: Qt.size(Math.max(1, Math.ceil(width * ViewEnvironment.stageScale * steam.detail)),
                                 Math.max(1, Math.ceil(height * ViewEnvironment.stageScale * steam.detail)))
            d: OnboardingArt.wispPaths()[index]
            trimEnd: OnboardingArt.wispTrim(index, steam.t, steam.reduce)
            opacity: OnboardingArt.wispOpacity(index, steam.t, steam.reduce)
            visible: opacity > 0
            color: "#C9D0DA"
            lineWidth: 2.4
        }
    }
}
