import QtQuick
import Nalo

// The cup of coffee with its steam, at 0.55 of its size in a 110 × 110 frame.
Item {
    id: frame

    property Item page

    implicitWidth: 110
    implicitHeight: 110

    Item {
        anchors.centerIn: parent
        width: 200
        height: 200
        scale: 0.55
        PorcelainCup {
            anchors.bottom: parent.bottom
            width: 200
            height: 150
        }
        Steam {
            x: 60
            y: 200 - 80 - 122
            width: 80
            height: 80
            // The steam starts 1.2 s after the coffee arrives.
            t: frame.page.model.since("coffee", frame.page.now) - 1.2
            reduce: frame.page.reduce
        }
    }
}
