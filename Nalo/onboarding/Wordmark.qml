import QtQuick
import Nalo

// The handwritten name that writes itself, in a 280 × 120 design box stretched to the item.
//   t        seconds since it started
//   reduce   Reduce Motion: the name fades in whole instead of writing itself
//   detail   any scale the caller draws it at beyond the stage's, for sharp strokes
Item {
    id: mark

    property real t: 0
    property bool reduce: false
    property real detail: 1
    readonly property real s: width / 280
    // The strokes are painted at the size they are shown at, not stretched from the design size.
    readonly property size textureSize: Qt.size(Math.max(1, Math.ceil(width * ViewEnvironment.stageScale * detail)),
                                                Math.max(1, Math.ceil(height * ViewEnvironment.stageScale * detail)))

    implicitWidth: 280
    implicitHeight: 120
    Accessible.role: Accessible.StaticText
    Accessible.name: "Amvi"

    WordmarkFrame {
        id: frame
        t: mark.t
        reduce: mark.reduce
    }

    TrimmedStroke {
        anchors.fill: parent
        viewBox: Qt.size(280, 120)
        textureSize: mark.textureSize
        d: frame.mainPath
        trimEnd: frame.mainEnd
        color: frame.ink
        lineWidth: 3.4
        opacity: frame.mainOpacity
    }
    TrimmedStroke {
        anchors.fill: parent
        viewBox: Qt.size(280, 120)
        textureSize: mark.textureSize
        d: frame.flourish
        trimEnd: frame.flourishEnd
        color: Theme.accent
        lineWidth: 3.4
        roundCap: false
        opacity: frame.flourishOpacity
    }
    TrimmedStroke {
        anchors.fill: parent
        visible: frame.calmTail !== ""
        viewBox: Qt.size(280, 120)
        textureSize: mark.textureSize
        d: frame.calmTail
        color: Theme.accent
        lineWidth: 3.4
        roundCap: false
        opacity: frame.tailOpacity
    }
    Rectangle {
        x: 258.3 * mark.s
        y: 68.7 * mark.s
        width: 3.4 * mark.s
        height: width
        radius: width / 2
        color: Theme.accent
        opacity: frame.dotOpacity
    }
}
