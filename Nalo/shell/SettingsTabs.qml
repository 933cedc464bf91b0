import QtQuick
import Nalo

// The settings sheet's tab row, bound to the app model's settings tab.
SegmentedRow {
    id: tabs

    required property AppModel app
    readonly property var names: ["general", "microphone", "talk", "privacy", "updates"]

    objectName: "settings.tabs"
    accessibleName: "Settings sections"
    takesFocus: true
    choice: SegmentedChoice {
        titles: ["General", "Microphone", "Talk", "Privacy", "Updates"]
        selected: Math.max(0, tabs.names.indexOf(tabs.app.settingsTab))
        onPicked: (index) => tabs.app.settingsTab = tabs.names[index]
    }
}
