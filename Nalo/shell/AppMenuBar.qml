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
        objectName: "menu.amvi"
        title: "Amvi"
        AppMenuItem { action: bar.actions.settings; objectName: "menu.settings" }
        MenuSeparator { visible: bar.commands.hasUpdateItem; height: visible ? implicitHeight : 0 }
        AppMenuItem {
            objectName: "menu.checkForUpdates"
            action: bar.actions.checkForUpdates
            visible: bar.commands.hasUpdateItem
            height: visible ? implicitHeight : 0
        }
    }
    TrackedMenu {
        objectName: "menu.view"
        title: "View"
        AppMenuItem { action: bar.actions.speak }
        AppMenuItem { action: bar.actions.talk }
        AppMenuItem { action: bar.actions.review }
        MenuSeparator {}
        AppMenuItem { action: bar.actions.showRomaji; objectName: "menu.showRomaji" }
    }
    TrackedMenu {
        objectName: "menu.lesson"
        title: "Lesson"
        AppMenuItem { action: bar.actions.playLine }
        AppMenuItem { action: bar.actions.playSlowly }
        MenuSeparator {}
        AppMenuItem { action: bar.actions.cantTalk; objectName: "menu.cantTalk" }
        MenuSeparator {}
        AppMenuItem { action: bar.actions.next }
    }
}
