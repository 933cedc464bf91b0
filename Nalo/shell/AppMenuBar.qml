import QtQuick
import QtQuick.Controls
import Nalo

// The menu bar: "Amvi" (settings, updates), "View" (sections, romaji), "Lesson".
MenuBar {
    id: bar

    required property WindowActions actions
    required property MenuCommands commands
    required property SheetHost sheets
    required property AppModel app

    objectName: "menuBar"

    component TrackedMenu: Menu {
        onAboutToShow: bar.sheets.menuOpen = true
        onAboutToHide: bar.sheets.menuOpen = false
    }

    TrackedMenu {
        title: "Amvi"
        MenuItem { action: bar.actions.settings; objectName: "menu.settings" }
        MenuSeparator { visible: bar.commands.hasUpdateItem; height: visible ? implicitHeight : 0 }
        MenuItem {
            objectName: "menu.checkForUpdates"
            action: bar.actions.checkForUpdates
            visible: bar.commands.hasUpdateItem
            height: visible ? implicitHeight : 0
        }
    }
    TrackedMenu {
        title: "View"
        MenuItem { action: bar.actions.speak }
        MenuItem { action: bar.actions.talk }
        MenuItem { action: bar.actions.review }
        MenuSeparator {}
        MenuItem { action: bar.actions.showRomaji; objectName: "menu.showRomaji" }
    }
    TrackedMenu {
        title: "Lesson"
        MenuItem { action: bar.actions.playLine }
        MenuItem { action: bar.actions.playSlowly }
        MenuSeparator {}
        MenuItem { action: bar.actions.cantTalk; objectName: "menu.cantTalk" }
        MenuSeparator {}
        MenuItem { action: bar.actions.next }
    }
}
