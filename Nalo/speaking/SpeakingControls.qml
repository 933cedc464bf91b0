import QtQuick
import QtQuick.Layouts
import Nalo

// The foot of a speaking item: the talk button while the learner answers, the "Next"
// pill after a close or not-quite answer, and after an understood one the advance
// button with the takes note.
ColumnLayout {
    id: root

    required property AppModel app
    required property SpeakingSession session
    property bool willAdvance: false
    // Seconds of the beat before the screen moves on by itself.
    property real beat: 0
    property string nextTitle: "Next"
    // Replaces "Next" and `next` in the pill when not empty.
    property string alternativeTitle: ""
    property string takesEnd: "when the lesson ends"
    property bool fittedNext: false
    signal next()
    signal alternative()

    readonly property SpeakingControlsModel model: SpeakingControlsModel {
        app: root.app
        session: root.session
        hasAlternative: root.alternativeTitle !== ""
        textScale: root.ViewEnvironment.textScale
    }

    spacing: 14
    Layout.bottomMargin: 20
    ProbeMark { name: "controls" }
    Component.onCompleted: model.appear()
    Component.onDestruction: model.disappear()

    TakesNote {
        visible: root.model.understood && !root.model.accessibilitySize
        Layout.fillWidth: true
        takesEnd: root.takesEnd
    }
    AdvanceButton {
        visible: root.model.understood
        Layout.alignment: Qt.AlignHCenter
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: root.nextTitle
        filling: root.willAdvance
        duration: root.beat
        fitted: root.fittedNext
        onClicked: root.next()
        ProbeMark { name: "primary" }
    }

    PillButton {
        id: pillAbove
        visible: !root.model.understood && root.model.showsPill && !root.model.beside
        Layout.alignment: Qt.AlignRight
        Layout.rightMargin: 24
        small: true
        text: root.alternativeTitle !== "" ? root.alternativeTitle : "Next"
        onClicked: root.alternativeTitle !== "" ? root.alternative() : root.next()
        ProbeMark { name: "next" }
    }
    Item {
        visible: !root.model.understood
        Layout.fillWidth: true
        implicitHeight: talk.implicitHeight
        TalkButton {
            id: talk
            anchors.horizontalCenter: parent.horizontalCenter
            phase: root.model.buttonPhase
            level: root.model.level
            diameter: 56
            label: root.model.label
            tapToTalk: root.model.tapToTalk
            spaceHint: root.model.spaceHint
            onPress: root.model.press()
            onRelease: root.model.release()
            ProbeMark { name: "talk" }
        }
        PillButton {
            visible: root.model.showsPill && root.model.beside
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            small: true
            text: root.alternativeTitle !== "" ? root.alternativeTitle : "Next"
            onClicked: root.alternativeTitle !== "" ? root.alternative() : root.next()
            ProbeMark { name: "next" }
        }
    }
}
