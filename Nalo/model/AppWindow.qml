import QtQuick
import Nalo

// The one window of the program.
Window {
    id: window

    required property AppModel app

    objectName: "main"
    title: "Amvi"
    minimumWidth: 900
    minimumHeight: 588
    width: 1180
    height: 780
    visible: true

    // The content of the window: every screen reads the app model from here.
    Item {
        objectName: "root"
        anchors.fill: parent
        property AppModel app: window.app
    }
}
