import QtQuick
import QtQuick.Controls
import Nalo

// The one modal sheet over the dimmed window, chosen by the sheet host, below the bars
// at the window's top and inside its edges. Escape is the sheet's cancel; Return agrees
// on a consent sheet.
Popup {
    id: sheet

    required property SheetHost host
    required property AppModel app
    // How far down the window the menu bar and the toolbar reach.
    property real clearTop: 0
    readonly property rect frame: host.frame(Qt.size(parent ? parent.width : 0, parent ? parent.height : 0), clearTop,
                                             Qt.size(implicitWidth, implicitHeight))

    objectName: "sheet"
    parent: Overlay.overlay
    x: frame.x
    y: frame.y
    height: frame.height
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    visible: host.shown !== ""

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.22) }

    background: Item {
        SoftShadow {
            anchors.fill: face
            cornerRadius: 12
            color: Qt.rgba(0, 0, 0, 0.25)
            blur: 24
            samples: 49
            verticalOffset: 10
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 12
            color: "white"
        }
    }

    contentItem: Loader {
        id: content
        objectName: "sheet.content"
        focus: true
        sourceComponent: sheet.host.shown === "microphone" ? microphone
                       : sheet.host.shown === "consent" ? consent
                       : sheet.host.shown === "talkConsent" ? talkConsent
                       : sheet.host.shown === "settings" ? settings : null

        Shortcut {
            sequence: "Escape"
            enabled: sheet.visible
            onActivated: sheet.host.cancel()
        }
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: sheet.visible && sheet.host.takesReturn
            onActivated: sheet.host.accept()
        }
    }

    Component {
        id: microphone
        MicrophoneSheet {
            app: sheet.app
            onNotNow: sheet.host.cancel()
        }
    }
    Component {
        id: consent
        ConsentPage {
            objectName: "consentSheet"
            symbol: "waveform"
            title: "Before Amvi hears you"
            agreement: texts.speechDetail
            notNow: "Not now keeps your voice on this computer: you say each line in your head, then reveal, and your progress counts the same. You can change this in Settings."
            probe: "consent"
            onAgree: sheet.app.agreeToSpeechChecks()
            onDecline: sheet.app.declineSpeechChecks()
        }
    }
    Component {
        id: talkConsent
        ConsentPage {
            objectName: "talkConsentSheet"
            symbol: "bubble.left.and.bubble.right"
            title: "Talk uses an outside AI model"
            agreement: texts.talkDetail
            notNow: "Not now keeps Talk closed. Lessons and Review keep working, and you can change this in Settings."
            probe: "talkConsent"
            onAgree: sheet.app.agreeToTalk()
            onDecline: sheet.app.declineTalk()
        }
    }
    // Settings are named by file, so that their views (and the update checks' views)
    // are read when the sheet first opens, not on every start.
    Component {
        id: settings
        Loader {
            id: settingsView
            Component.onCompleted: setSource(Qt.resolvedUrl("SettingsView.qml"), {app: sheet.app})
            Connections {
                target: settingsView.item
                function onDone() { sheet.host.cancel() }
            }
        }
    }

    SettingsPaneModel {
        id: texts
    }
}
