import QtQuick
import QtQuick.Controls
import Nalo

// The menu bar: "Amvi" (settings, updates, quit), "View" (sections, romaji), "Lesson".
MenuBar {
    id: bar

    required property WindowActions actions
    required property MenuCommands commands
    required property SheetHost sheets
    required property AppModel app

    objectName: "menuBar"

    // A menu as wide as its widest item, so that no title runs into its shortcut.
    component TrackedMenu: Menu {
        id: menu
        contentWidth: {
            let widest = 0
            for (let i = 0; i < menu.count; ++i)
                widest = Math.max(widest, menu.itemAt(i).visible ? menu.itemAt(i).implicitWidth : 0)
            return widest
        }
        onAboutToShow: bar.sheets.menuOpen = true
        onAboutToHide: bar.sheets.menuOpen = false
    }

    // A title is lit only while its menu shows: the bar keeps the last title current
    // after Escape, which must not look like an open menu.
    delegate: MenuBarItem {
        id: title
        objectName: "menuTitle." + text
        background: Rectangle {
            implicitWidth: 40
            implicitHeight: 28
            color: title.menu && title.menu.visible ? Theme.cloud
                 : title.hovered && title.enabled ? Theme.mist : "transparent"
        }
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
        MenuSeparator {}
        AppMenuItem { action: bar.actions.quit; objectName: "menu.quit" }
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
