import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nalo

// The window's commands, declared once so that their shortcuts work with every menu
// closed; the menus show the same actions.
Item {
    id: root

    required property MenuCommands commands
    // The window that Quit closes.
    property Window window

    readonly property Action settings: Action {
        text: "Settings…"
        shortcut: "Ctrl+,"
        onTriggered: root.commands.openSettings()
    }
    readonly property Action checkForUpdates: Action {
        text: root.commands.app && root.commands.app.updates ? root.commands.app.updates.menuItemText : "Check for Updates…"
        enabled: !root.commands.app || !root.commands.app.updates || root.commands.app.updates.menuItemEnabled
        onTriggered: root.commands.checkForUpdates()
    }
    // Quitting ends the program as closing its window does.
    readonly property Action quit: Action {
        text: "Quit Amvi"
        shortcut: "Ctrl+Q"
        onTriggered: if (root.window) root.window.close()
    }
    readonly property Action speak: Action {
        text: "Speak"
        shortcut: "Ctrl+1"
        onTriggered: root.commands.selectSection("speak")
    }
    readonly property Action talk: Action {
        text: "Talk"
        shortcut: "Ctrl+2"
        onTriggered: root.commands.selectSection("talk")
    }
    readonly property Action review: Action {
        text: "Review"
        shortcut: "Ctrl+3"
        onTriggered: root.commands.selectSection("review")
    }
    readonly property Action showRomaji: Action {
        text: "Show Romaji"
        checkable: true
        checked: root.commands.app ? root.commands.app.showRomaji : true
        onTriggered: root.commands.toggleRomaji()
    }
    readonly property Action playLine: Action {
        text: "Play Line"
        shortcut: "Ctrl+P"
        enabled: root.commands.lessonFocused
        onTriggered: root.commands.playLine(false)
    }
    readonly property Action playSlowly: Action {
        text: "Play Slowly"
        shortcut: "Ctrl+L"
        enabled: root.commands.lessonFocused
        onTriggered: root.commands.playLine(true)
    }
    readonly property Action cantTalk: Action {
        text: root.commands.cantTalkTitle
        shortcut: "Ctrl+Shift+T"
        enabled: root.commands.lessonFocused
        onTriggered: root.commands.toggleCantTalk()
    }
    readonly property Action next: Action {
        text: "Next"
        shortcut: "Ctrl+Right"
        enabled: root.commands.lessonFocused && root.commands.canGoOn
        onTriggered: root.commands.next()
    }
}
