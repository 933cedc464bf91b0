import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// Before the conversation: each of the scene's phrases heard, shown on its card and said
// once, with the verdict under the card.
Item {
    id: prep

    required property AppModel app
    required property TalkSceneModel scene
    readonly property TalkSession session: scene.session
    // The current phrase's verdict is on show.
    readonly property bool showsVerdict: session.prepSpeaking !== null && session.prepSpeaking.phaseName === "result"

    objectName: "talk.prep"
    // At the accessibility text sizes the controls inside take their compact form. The
    // size is read above this view: a value set here changes what this view sees.
    ViewEnvironment.compactLesson: TextStyles.isAccessibilitySize(parent ? parent.ViewEnvironment.textScale : 1)

    Flickable {
        id: scroll
        objectName: "talk.prep.scroll"
        anchors.top: parent.top
        anchors.bottom: controls.top
        width: parent.width
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        layer.enabled: fade.drawn
        layer.effect: OpacityMask { maskSource: fade }

        // Each verdict scrolls into view under its card, above the fading foot.
        RevealsResult {
            flickable: scroll
            trigger: prep.showsVerdict ? prep.session.prepIndex : undefined
            target: "talk.prep.result"
            item: prep.session.prepIndex
            keep: "step.keep"
        }

        Column {
            id: column
            width: Math.min(scroll.width, 560)
            x: (scroll.width - width) / 2
            leftPadding: 18
            rightPadding: 18
            topPadding: 14
            bottomPadding: 30
            RevealContent {}

            Text {
                objectName: "talk.prep.title"
                text: "Before you go"
                readonly property font face: TextStyles.font(TextStyles.Title2, 600, prep.ViewEnvironment.textScale)
                font.family: face.family
                font.pixelSize: face.pixelSize
                font.weight: face.weight
                font.letterSpacing: -0.4
                color: Theme.ink
                textFormat: Text.PlainText
                RevealRow {}
            }
            Text {
                width: column.width - 36
                topPadding: 6
                text: "The phrases this scene needs. Hear each one and say it once."
                font: TextStyles.font(TextStyles.Subheadline, -1, prep.ViewEnvironment.textScale)
                color: Theme.softInk
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                RevealRow {}
            }
            Text {
                objectName: "talk.prep.count"
                topPadding: 18
                bottomPadding: 10
                text: prep.scene.prepCounter
                font: TextStyles.font(TextStyles.Subheadline, 600, prep.ViewEnvironment.textScale)
                color: Theme.softInk
                textFormat: Text.PlainText
                RevealRow {}
            }
            PhraseCard {
                objectName: "talk.prep.card"
                width: column.width - 36
                app: prep.app
                phrase: prep.scene.prepPhrase
                onPlay: slow => prep.session.startPlayPrepPhrase(slow)
                RevealBox { name: "step.keep" }
            }
            // Only while a phrase is being said: after "Skip" the session's speaking
            // session is gone before this view is.
            Loader {
                id: feedback
                width: column.width - 36
                active: prep.session.stage === "prep" && prep.session.prepSpeaking !== null
                sourceComponent: Item {
                    id: block
                    readonly property bool shown: prep.showsVerdict
                    width: feedback.width
                    // The verdict comes and goes with the phase, by its opacity.
                    height: shown ? verdict.implicitHeight + 20 : 0
                    clip: true
                    Behavior on height { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
                    SpeakingFeedbackView {
                        id: verdict
                        objectName: "talk.prep.result"
                        x: 8
                        y: 20
                        width: parent.width - 16
                        visible: opacity > 0
                        opacity: block.shown ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
                        app: prep.app
                        session: prep.session.prepSpeaking
                        heardLabel: true
                        heardSize: 21
                        onInHead: prep.session.advancePrep()
                    }
                    RevealBox { name: "talk.prep.result" }
                }
            }
        }
    }
    BottomFadeMask {
        id: fade
        anchors.fill: scroll
    }
    SpeakingControls {
        id: controls
        objectName: "talk.prep.controls"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 560)
        app: prep.app
        session: prep.session.prepSpeaking
        nextTitle: prep.scene.prepNextTitle
        takesEnd: "when the scene ends"
        onNext: prep.session.advancePrep()
    }
}
