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

    // Moves between the menus as the pointer comes to a title or clicks one.
    readonly property MenuBarPointer menuPointer: MenuBarPointer { bar: bar }

    // A title is dark on the bar and light only on the accent while its own menu shows:
    // its ink and fill follow the menu, never the bar's current or highlighted title,
    // which outlast a menu closed by Escape.
    // The bar takes no hover from its titles: when a menu closes under its hovered title,
    // the bar waits for that title's click and stays in its popup mode, so after Escape
    // the next title's menu opened as the pointer came and the click closed it again.
    // A title under the pointer opens its own menu while another shows (MenuBarPointer).
    delegate: MenuBarItem {
        id: title
        objectName: "menuTitle." + text
        readonly property bool showing: menu !== null && menu.visible
        hoverEnabled: false
        HoverHandler {
            id: pointer
            onHoveredChanged: if (hovered) bar.menuPointer.came(title)
        }
        contentItem: Text {
            text: title.text
            font: title.font
            color: title.showing ? "white" : title.enabled ? Theme.ink : Theme.faintInk
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
        }
        background: Rectangle {
            implicitWidth: 40
            implicitHeight: 28
            color: title.showing ? Theme.accent : pointer.hovered && title.enabled ? Theme.mist : "transparent"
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
