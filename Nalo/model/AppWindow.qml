import QtQuick
import Nalo

// The one window of the program.
Window {
    id: window

    required property AppModel app

    objectName: "main"
    title: rootView.title
    minimumWidth: 900
    minimumHeight: 588
    width: 1180
    height: 780
    visible: true
    color: "white"
    // The window's tint: every control's accent.
    palette.highlight: Theme.accent

    // The content of the window: every screen reads the app model from here.
    RootView {
        id: rootView
        anchors.fill: parent
        app: window.app
        hostWindow: window
    }
}
