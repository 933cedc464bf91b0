import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalo

// The settings sheet: the tab row, the pane of the selected tab, and Done. The keyboard
// goes from the tab row through the shown tab's controls to Done; the pane gives up
// height when the sheet has less room than it would take, and scrolls.
Item {
    id: sheet

    property AppModel app
    // The control with the keyboard, which the pane keeps in view.
    readonly property Item focused: Window.activeFocusItem
    signal done()

    objectName: "settings.sheet"
    implicitWidth: 480
    implicitHeight: column.implicitHeight

    onFocusedChanged: pane.contentY = settings.scrollShowing(pane, focused)

    SettingsPaneModel {
        id: settings
        app: sheet.app
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        SettingsTabs {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            Layout.bottomMargin: 2
            app: sheet.app
        }
        Flickable {
            id: pane
            objectName: "settings.pane"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: Math.max(396, Math.min(paneContent.height, 520))
            contentHeight: paneContent.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            Column {
                id: paneContent
                width: pane.width
                padding: 20
                spacing: 20

                // General.
                SettingsSection {
                    visible: sheet.app.settingsTab === "general"
                    width: pane.width - 40
                    header: "Text"
                    probe: "settings.text"
                    footer: settings.textFooter
                    SettingsRow {
                        label: "Japanese text"
                        MenuPicker {
                            objectName: "settings.textMode"
                            width: 190
                            model: ["Show text", "After first listen", "Ear only"]
                            currentIndex: settings.textMode
                            onActivated: (index) => settings.textMode = index
                        }
                    }
                    SettingsRow {
                        label: "Show romaji"
                        ThemeSwitch {
                            Accessible.name: "Show romaji"
                            objectName: "settings.showRomaji"
                            checked: sheet.app.showRomaji
                            onToggled: sheet.app.showRomaji = checked
                        }
                    }
                }
                SettingsSection {
                    visible: sheet.app.settingsTab === "general"
                    width: pane.width - 40
                    header: "Speaking"
                    probe: "settings.speaking"
                    footer: settings.speakingFooter
                    SettingsRow {
                        label: "Can\u2019t talk right now"
                        ThemeSwitch {
                            objectName: "settings.cantTalk"
                            Accessible.name: "Can\u2019t talk right now"
                            checked: settings.cantTalk
                            onToggled: settings.cantTalk = checked
                        }
                    }
                    SettingsRow {
                        label: "Click to talk"
                        ThemeSwitch {
                            objectName: "settings.tapToTalk"
                            Accessible.name: "Click to talk"
                            checked: settings.tapToTalk
                            onToggled: settings.tapToTalk = checked
                        }
                    }
                }

                // Microphone.
                SettingsSection {
                    visible: sheet.app.settingsTab === "microphone"
                    width: pane.width - 40
                    header: "Microphone"
                    probe: "settings.microphone"
                    showsHeader: false
                    footer: settings.speechSummary
                    SettingsRow {
                        label: "Microphone"
                        Row {
                            spacing: 12
                            Text {
                                objectName: "settings.micStatus"
                                anchors.verticalCenter: parent.verticalCenter
                                text: settings.micStatusWord
                                font: TextStyles.font(TextStyles.Body, -1, sheet.ViewEnvironment.textScale)
                                color: Theme.softInk
                                textFormat: Text.PlainText
                            }
                            PillButton {
                                objectName: "settings.micButton"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: settings.micButton !== ""
                                focusPolicy: Qt.TabFocus
                                small: true
                                text: settings.micButton
                                onClicked: settings.requestMicrophone()
                            }
                        }
                    }
                }

                // Talk.
                SettingsSection {
                    visible: sheet.app.settingsTab === "talk"
                    width: pane.width - 40
                    header: "Talk"
                    probe: "settings.talk"
                    showsHeader: false
                    footer: settings.talkFooter
                    SettingsRow {
                        label: "Level"
                        MenuPicker {
                            objectName: "settings.talkLevel"
                            width: 150
                            model: ["Beginner", "Open"]
                            currentIndex: settings.talkLevel
                            onActivated: (index) => settings.talkLevel = index
                        }
                    }
                }

                // Privacy.
                SettingsSection {
                    visible: sheet.app.settingsTab === "privacy"
                    width: pane.width - 40
                    header: "Privacy"
                    probe: "settings.privacy"
                    showsHeader: false
                    footer: settings.speechDetail + "\n\n" + settings.talkDetail
                    footerExtra: PrivacyLink {
                        x: 4
                        width: pane.width - 48
                        style: TextStyles.Callout
                        takesFocus: true
                    }
                    SettingsRow {
                        label: "Check my speech"
                        ThemeSwitch {
                            Accessible.name: "Check my speech"
                            objectName: "settings.checkMySpeech"
                            checked: settings.checkMySpeech
                            onToggled: settings.checkMySpeech = checked
                        }
                    }
                    SettingsRow {
                        label: "Talk with the AI partner"
                        ThemeSwitch {
                            Accessible.name: "Talk with the AI partner"
                            objectName: "settings.talkWithPartner"
                            checked: settings.talkWithPartner
                            onToggled: settings.talkWithPartner = checked
                        }
                    }
                }

                // Updates: the version always; the status and switch when the program checks.
                UpdatesSection {
                    visible: sheet.app.settingsTab === "updates"
                    width: pane.width - 40
                    updates: sheet.app.updates
                    showsHeader: false
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.edge
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: doneButton.implicitHeight + 24
            PillButton {
                id: doneButton
                objectName: "settings.done"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
                small: true
                text: "Done"
                onClicked: sheet.done()
            }
        }
    }
}
