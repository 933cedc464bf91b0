import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalo

// The Updates section of the settings: the version, the switch for automatic checks,
// the status with its one action, and where updates come from. Without an updates
// model (a build without a build number) only the version and the footer show.
ColumnLayout {
    id: section

    property UpdatesModel updates: null
    property bool showsHeader: true

    objectName: "settings.updates"
    spacing: 12

    Text {
        objectName: "settings.updates.header"
        visible: section.showsHeader
        text: "Updates"
        textFormat: Text.PlainText
        font: TextStyles.font(TextStyles.Headline, 600, ViewEnvironment.textScale)
        color: Theme.ink
    }

    RowLayout {
        objectName: "settings.updates.version"
        Layout.fillWidth: true
        Text { text: "Version"; textFormat: Text.PlainText; font: TextStyles.font(TextStyles.Body, 400, ViewEnvironment.textScale); color: Theme.ink }
        Item { Layout.fillWidth: true }
        Text { text: UpdateBuildInfo.versionLine; textFormat: Text.PlainText; font: TextStyles.font(TextStyles.Body, 400, ViewEnvironment.textScale); color: Theme.softInk }
    }

    ThemeSwitch {
        objectName: "updates.automatic"
        visible: section.updates !== null
        text: "Check for updates automatically"
        checked: section.updates !== null && section.updates.automatic
        onToggled: section.updates.automatic = checked
    }

    RowLayout {
        visible: section.updates !== null
        Layout.fillWidth: true
        spacing: 12
        Accessible.role: Accessible.Grouping

        Text {
            objectName: "updates.status"
            Layout.fillWidth: true
            text: section.updates ? section.updates.statusText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: TextStyles.font(TextStyles.Body, 400, ViewEnvironment.textScale)
            color: section.updates && section.updates.statusPrimary ? Theme.ink : Theme.softInk
        }
        BusyIndicator {
            objectName: "updates.progress"
            visible: section.updates !== null && section.updates.checking
            running: visible
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
        }
        // The settings sheet's button, which the keyboard reaches; faded while a check runs.
        PillButton {
            objectName: section.updates && section.updates.canInstall ? "updates.install" : "updates.checkNow"
            small: true
            focusPolicy: Qt.TabFocus
            text: section.updates ? section.updates.buttonText : ""
            enabled: section.updates !== null && !section.updates.checking
            opacity: enabled ? 1 : 0.45
            onClicked: section.updates.canInstall ? section.updates.install() : section.updates.startCheckNow()
        }
    }

    Text {
        objectName: "settings.updates.footer"
        Layout.fillWidth: true
        text: UpdateBuildInfo.footerText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: TextStyles.font(TextStyles.Callout, 400, ViewEnvironment.textScale)
        color: Theme.softInk
    }
}
