import QtQuick
import QtQuick.Controls
import Nalo

// The conversation: the partner's lines and the learner's, corrections under the
// learner's, the state of the exchange, and the talk button at the foot.
Item {
    id: talk

    required property AppModel app
    required property TalkSceneModel scene
    readonly property TalkSession session: scene.session
    readonly property real bubbleWidth: Math.min(560, Math.max(200, list.width * 0.72))

    objectName: "talk.conversation"

    SpeakingControlsModel {
        id: controls
        app: talk.app
        session: talk.session.speaking
        textScale: talk.ViewEnvironment.textScale
    }

    Text {
        id: goals
        objectName: "talk.goals"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 10
        text: {
            const all = talk.session.goals
            let met = 0
            for (const goal of all) if (goal.met) ++met
            return met + " of " + all.length + " goals"
        }
        font: TextStyles.font(TextStyles.Footnote, 600, talk.ViewEnvironment.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
    }

    ListView {
        id: list
        objectName: "talk.lines"
        anchors.top: goals.bottom
        anchors.topMargin: 8
        anchors.bottom: foot.top
        width: Math.min(parent.width, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        clip: true
        spacing: 12
        model: talk.session.entries
        ScrollBar.vertical: ScrollBar {}
        onCountChanged: Qt.callLater(positionViewAtEnd)

        delegate: Item {
            id: line
            required property var modelData
            readonly property bool learner: modelData.role === "learner"
            width: list.width
            height: bubble.height

            Rectangle {
                id: bubble
                objectName: "talk.line." + line.modelData.id
                x: line.learner ? line.width - width - 16 : 16
                width: Math.min(talk.bubbleWidth, body.implicitWidth + 28)
                height: body.implicitHeight + 20
                radius: 16
                color: line.learner ? Theme.accent : "white"

                Column {
                    id: body
                    x: 14
                    y: 10
                    width: talk.bubbleWidth - 28
                    spacing: 4
                    JapaneseText {
                        visible: !line.learner
                        width: parent.width
                        readonly property var japanese: line.learner ? ({}) : talk.scene.japaneseLine(line.modelData.japanese)
                        words: japanese.words || []
                        joinsParticles: japanese.joinsParticles || false
                        romaji: japanese.romaji || null
                        size: 18
                        weight: 400
                        color: Theme.ink
                    }
                    Text {
                        visible: line.learner
                        width: parent.width
                        text: line.modelData.japanese
                        font.pixelSize: 18
                        color: "white"
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                    }
                    Text {
                        visible: !line.learner && talk.session.translated.indexOf(line.modelData.id) >= 0
                        width: parent.width
                        text: line.modelData.english || ""
                        font: TextStyles.font(TextStyles.Subheadline, -1, talk.ViewEnvironment.textScale)
                        color: Theme.softInk
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                    }
                    Row {
                        visible: !line.learner
                        spacing: 8
                        PillButton {
                            small: true
                            text: "Again"
                            onClicked: talk.session.replay(line.modelData.id)
                        }
                        PillButton {
                            small: true
                            text: "Meaning"
                            onClicked: talk.session.toggleTranslated(line.modelData.id)
                        }
                    }
                    Repeater {
                        model: line.learner ? line.modelData.corrections : []
                        delegate: Text {
                            required property var modelData
                            width: body.width
                            text: modelData.said + " \u2192 " + modelData.better + (modelData.why ? "  " + modelData.why : "")
                            font: TextStyles.font(TextStyles.Footnote, -1, talk.ViewEnvironment.textScale)
                            color: "white"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }

    Column {
        id: foot
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(parent.width, 560)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10

        Text {
            objectName: "talk.state"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            text: talk.session.problem !== "" ? talk.session.problemMessage
                : talk.session.answering ? "\u2026 " + talk.session.partnerName + " is answering"
                : talk.session.pendingLine !== "" ? talk.session.pendingLine
                : ""
            font: TextStyles.font(TextStyles.Callout, -1, talk.ViewEnvironment.textScale)
            color: talk.session.problem !== "" ? Theme.ink : Theme.softInk
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            width: Math.min(implicitWidth, parent.width)
            horizontalAlignment: Text.AlignHCenter
        }
        PillButton {
            objectName: "talk.retry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: talk.session.canRetry
            small: true
            text: "Try again"
            onClicked: talk.session.retry()
        }
        TalkButton {
            objectName: "talk.button"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !talk.session.done
            phase: controls.buttonPhase
            level: controls.level
            diameter: 56
            label: controls.label
            tapToTalk: controls.tapToTalk
            spaceHint: controls.spaceHint
            dimmed: talk.session.answering || !talk.session.canSpeak
            onPress: controls.press()
            onRelease: controls.release()
        }
        PrimaryButton {
            objectName: "talk.seeHow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: talk.session.done
            text: "See how it went"
            onClicked: talk.session.finish(false)
        }
    }
}
