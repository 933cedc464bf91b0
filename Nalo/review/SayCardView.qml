import QtQuick
import Nalo

// A say card: the meaning is shown and the learner says the phrase, by holding Space (or
// the talk button), by "Show me", or in the head when speaking is off.
CardColumn {
    id: root

    required property ReviewHost host
    required property ReviewSession session
    readonly property SpeakingSession speaking: root.session.speaking
    readonly property string phase: root.speaking ? root.speaking.phaseName : "idle"
    readonly property string outcome: root.speaking ? root.speaking.outcomeName : ""
    readonly property bool verdict: outcome === "understood" || outcome === "close" || outcome === "notQuite"
    readonly property bool inHead: root.host.saysInHead || root.session.switchedToHead

    focus: true
    activeFocusOnTab: true

    SpaceKeys {
        content: root
        space: root.session.space
        token: root.session.index
        sheetOrMenuOpen: root.host.app ? root.host.app.sheetOrMenuOpen : false
    }

    Column {
        width: root.width
        padding: 24
        topPadding: 14
        bottomPadding: 10

        StepHeading {
            width: parent.width - 48
            titleStyle: TextStyles.Title
            alignment: Qt.AlignHCenter
            label: "Say it in Japanese"
            title: root.host.phrase.translation
        }
        Item { width: 1; height: showMe.visible ? 12 : 0 }
        PillButton {
            id: showMe
            objectName: "review.showMe"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.session.revealed && !root.inHead && root.outcome !== "understood" && root.phase !== "listening"
            small: true
            text: "Show me"
            onClicked: root.session.showMe()
        }
        Item { width: 1; height: feedback.visible ? 24 : 0 }
        SpeakingFeedbackView {
            id: feedback
            objectName: "review.result"
            visible: root.phase === "result"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, root.width - 48)
            app: root.host.app
            session: root.speaking
            nativeID: root.host.phrase.id
            nativeText: root.host.phrase.text
            showsCompare: true
            autoCompare: false
            hasListen: true
            offersInHead: true
            listensOnCard: false
            heardLabel: true
            heardSize: 21
            onListen: (slow) => root.host.play(slow, true)
            onInHead: root.session.switchToHead()
        }
        Item { width: 1; height: answer.visible ? 18 : 0 }
        ModelAnswerCard {
            id: answer
            objectName: "review.answer"
            visible: root.verdict || root.session.revealed
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, root.width - 48)
            height: implicitHeight
            app: root.host.app
            phrase: root.host.phrase
            label: "The phrase"
            onPlay: root.host.play(false, true)
        }
    }

    // Controls: the first of these that applies shows.
    Item { width: 1; height: 12 }
    SelfCheckControls {
        objectName: "review.selfCheck"
        visible: root.inHead
        width: root.width
        app: root.host.app
        revealed: root.session.revealed
        answered: root.session.marked !== null && root.session.marked !== undefined
        marked: root.session.marked === true
        listens: false
        willAdvance: root.session.willAdvance
        beat: root.session.beat
        onReveal: root.session.revealInHead()
        onMark: (saidIt) => root.session.mark(saidIt)
        onNext: root.session.advance()
    }
    // Made only while it shows: on screen, the talk button holds the audio devices.
    Loader {
        active: !root.inHead && (!root.session.revealed || root.outcome === "understood")
        visible: active
        width: root.width
        sourceComponent: SpeakingControls {
            objectName: "review.talk"
            app: root.host.app
            session: root.speaking
            willAdvance: root.session.willAdvance
            beat: root.session.beat
            nextTitle: "Next"
            takesEnd: "when you leave Review"
            fittedNext: true
            onNext: root.session.advance()
        }
    }
    PrimaryButton {
        objectName: "review.plainNext"
        visible: !root.inHead && root.session.revealed && root.outcome !== "understood"
        anchors.horizontalCenter: parent.horizontalCenter
        buttonHeight: 34
        shadow: true
        fitted: true
        text: "Next"
        onClicked: root.session.advance()
    }
    Item { width: 1; height: 24 }
}
