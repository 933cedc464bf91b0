import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Nalo

// The window's content: the onboarding until the learner is onboarded (and while it is
// replayed), otherwise the three sections; the menu bar, the window's actions and the
// one sheet host hang here.
Item {
    id: root

    property AppModel app
    property Window hostWindow
    // The window's title: the shown screen's own ("Welcome to Amvi" on the onboarding),
    // else the program's name.
    readonly property string title: content.item && content.item.title !== undefined ? content.item.title : "Amvi"

    objectName: "root"
    ViewEnvironment.showRomaji: app ? app.showRomaji : true
    ViewEnvironment.romajiExceptions: shellState.romajiExceptions()

    // The desktop's text size, animations and contrast, for the whole window.
    DesktopAccessibility {
        id: desktop
        objectName: "desktopAccessibility"
        target: root.hostWindow ? root.hostWindow : root
    }
    RootModel {
        id: shellState
        app: root.app
        onResizeWindow: (w, h) => {
            if (!root.hostWindow) return
            root.hostWindow.width = Math.round(w)
            root.hostWindow.height = Math.round(h)
            root.hostWindow.x = root.hostWindow.screen.virtualX + Math.round((root.hostWindow.screen.width - w) / 2)
            root.hostWindow.y = root.hostWindow.screen.virtualY + Math.round((root.hostWindow.screen.height - h) / 2)
        }
    }
    SheetHost {
        id: sheets
        objectName: "sheets"
        app: root.app
    }
    MenuCommands {
        id: commands
        objectName: "commands"
        app: root.app
        lesson: content.item && content.item.menuLesson !== undefined ? content.item.menuLesson : null
    }
    WindowActions {
        id: actions
        commands: commands
        window: root.hostWindow
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AppMenuBar {
            id: bar
            Layout.fillWidth: true
            actions: actions
            commands: commands
            sheets: sheets
            app: root.app
        }
        Loader {
            id: content
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: root.app !== null
            sourceComponent: shellState.content === "sections" ? sections
                           : shellState.content === "onboarding" ? onboarding : components
        }
    }

    Component {
        id: sections
        SectionsView {
            app: root.app
            rootModel: shellState
        }
    }
    // The onboarding is named by file, so that its types and the modules only they
    // import are read when it is first shown, not on every start.
    Component {
        id: onboarding
        Loader {
            readonly property string title: item && item.title !== undefined ? item.title : "Amvi"
            Component.onCompleted: setSource(Qt.resolvedUrl("../onboarding/OnboardingView.qml"), {app: root.app})
        }
    }
    Component {
        id: components
        Item { objectName: "components" }
    }

    SheetLayer {
        host: sheets
        app: root.app
        clearTop: bar.height + (content.item && content.item.toolbarHeight !== undefined ? content.item.toolbarHeight : 0)
    }

    Component.onCompleted: shellState.start()
}
