import QtQuick
import Nalo

// The handwritten name that writes itself: `t` seconds since it started.
Item {
    id: mark

    property real t: 0
    property bool reduce: false
    readonly property real s: width / 280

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
        d: frame.mainPath
        trimEnd: frame.mainEnd
        color: frame.ink
        lineWidth: 3.4
        opacity: frame.mainOpacity
    }
    TrimmedStroke {
        anchors.fill: parent
        viewBox: Qt.size(280, 120)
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
