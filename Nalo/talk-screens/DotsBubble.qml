import QtQuick
import Nalo

// Three dots pulsing one after the other while a take is heard or the partner answers.
Item {
    id: row

    property bool trailing: false
    property string label: ""
    readonly property bool reduce: ViewEnvironment.reduceMotion

    implicitHeight: bubble.height
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Rectangle {
        id: bubble
        anchors.right: row.trailing ? parent.right : undefined
        width: dots.width + 32
        height: dots.height + 26
        radius: 18
        color: row.trailing ? Theme.accentWash : Qt.rgba(1, 1, 1, 0.82)
        Row {
            id: dots
            anchors.centerIn: parent
            spacing: 5
            Repeater {
                model: 3
                delegate: Rectangle {
                    id: dot
                    required property int index
                    width: 7
                    height: 7
                    radius: 3.5
                    color: Theme.softInk
                    opacity: row.reduce ? 0.6 : 0.35
                    SequentialAnimation on opacity {
                        running: !row.reduce
                        loops: Animation.Infinite
                        PauseAnimation { duration: dot.index * 180 }
                        NumberAnimation { from: 0.35; to: 1.0; duration: 600; easing.type: Easing.InOutQuad }
                        NumberAnimation { from: 1.0; to: 0.35; duration: 600; easing.type: Easing.InOutQuad }
                        PauseAnimation { duration: (2 - dot.index) * 180 }
                    }
                }
            }
        }
    }
}
