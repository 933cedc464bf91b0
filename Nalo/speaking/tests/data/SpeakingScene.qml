import QtQuick
import QtQuick.Layouts
import Nalo

// One speaking item: the feedback block, the controls and, beside them, the self-check
// controls, with Space held through SpaceKeys.
Window {
    id: root
    width: 1180
    height: 780
    visible: true
    color: "#F4F5F7"

    required property AppModel app
    required property SpeakingSession session
    required property SpaceToTalk space
    property alias keys: keys

    Item {
        id: content
        anchors.fill: parent

        RowLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 700
                Layout.fillHeight: true
                SpeakingFeedbackView {
                    objectName: "feedback"
                    Layout.fillWidth: true
                    app: root.app
                    session: root.session
                    nativeID: "l-thanks"
                    nativeText: "ありがとう。"
                    showsCompare: true
                    hasListen: true
                    offersInHead: true
                }
                Item { Layout.fillHeight: true }
                SpeakingControls {
                    objectName: "controls"
                    Layout.fillWidth: true
                    app: root.app
                    session: root.session
                }
            }
            ColumnLayout {
                Layout.preferredWidth: 360
                Layout.fillHeight: true
                SelfCheckControls { objectName: "selfcheck"; Layout.fillWidth: true; app: root.app; listens: true }
                YouSaidRow {
                    Layout.fillWidth: true
                    feedback: SpeakingFeedback { app: root.app; session: root.session }
                }
                TalkButton { objectName: "bigTalk"; diameter: 92; phase: "listening"; level: 1; spaceHint: "to talk" }
                Item { Layout.fillHeight: true }
            }
        }
    }
    SpaceKeys { id: keys; content: content; space: root.space; sheetOrMenuOpen: root.app.sheetOrMenuOpen }
}
