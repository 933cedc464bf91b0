import QtQuick
import QtQuick.Layouts
import Nalo

// The block a speaking item shows once its session has an outcome: the verdict, what
// was heard, and one piece of help (the compare card, a hint, or listen buttons); or
// the banner of an outcome that is no verdict.
ColumnLayout {
    id: root

    required property AppModel app
    required property SpeakingSession session
    property string nativeID: ""
    property string nativeText: ""
    property bool showsCompare: false
    property bool autoCompare: false
    property bool hasListen: false
    property bool offersInHead: false
    property bool listensOnCard: false
    property bool heardLabel: false
    property real heardSize: 24

    signal compare()
    signal autoCompared()
    signal listen(bool slow)
    signal inHead()

    readonly property SpeakingFeedback feedback: SpeakingFeedback {
        app: root.app
        session: root.session
        showRomaji: root.ViewEnvironment.showRomaji
        quiet: root.ViewEnvironment.quietInk
    }
    readonly property string kind: feedback.kind
    readonly property var rows: feedback.rows(kind, heardLabel, hasListen, listensOnCard,
                                              showsCompare && nativeID !== "" && session !== null && session.hasTake,
                                              feedback.hint !== "", feedback.numbersNote)

    spacing: 0
    Accessible.role: Accessible.Grouping

    RowLayout {
        visible: root.rows.includes("verdict")
        Layout.alignment: root.kind === "understood" ? Qt.AlignHCenter : Qt.AlignLeft
        spacing: 10
        Accessible.role: Accessible.StaticText
        Accessible.name: root.feedback.verdictWord
        ProbeMark { name: "feedback.verdict" }
        Item {
            implicitWidth: 24
            implicitHeight: 24
            CheckDot { anchors.centerIn: parent; size: 20; visible: root.kind === "understood" }
            VerdictMark { anchors.fill: parent; visible: root.kind !== "understood"; kind: root.kind === "close" ? "almost" : "notQuite" }
        }
        Text {
            text: root.feedback.verdictWord
            font: TextStyles.tracked(TextStyles.font(TextStyles.Title3, 600, root.ViewEnvironment.textScale), -0.4)
            color: Theme.ink
            textFormat: Text.PlainText
        }
        RevealRow {}
    }

    CompareView {
        visible: root.rows.includes("compare")
        active: visible
        Layout.topMargin: 12
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 360
        Layout.fillWidth: true
        app: root.app
        nativeID: root.nativeID
        nativeText: root.nativeText
        // The owner may be between sessions (Talk preparation moving to its next phrase).
        takeFile: root.session ? root.session.takeFile : ""
        takeDurationMs: root.session ? root.session.takeDurationMs : 0
        autoPlay: root.autoCompare
        onCompared: root.compare()
        onAutoPlayed: root.autoCompared()
        RevealRow {}
    }

    ColumnLayout {
        id: heard
        visible: root.rows.includes("heard")
        readonly property bool labelled: root.rows.includes("heardLabel")
        Layout.fillWidth: true
        Layout.topMargin: root.feedback.heardTopPadding(labelled)
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: root.feedback.heardAccessibleLabel
        Text {
            visible: heard.labelled
            text: "Heard"
            font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
            color: root.ViewEnvironment.quietInk
            textFormat: Text.PlainText
            Accessible.ignored: true
            ProbeMark { name: "feedback.heard.label" }
            RevealRow {}
        }
        JapaneseText {
            Layout.fillWidth: true
            words: root.feedback.heardWords
            romaji: root.feedback.heardRomaji
            joinsParticles: root.feedback.heardJoinsParticles
            size: root.heardSize
            weight: 500
            color: Theme.ink
            probe: "feedback.heard"
            Accessible.ignored: true
        }
    }

    Text {
        visible: root.rows.includes("tip")
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: root.feedback.hint
        textFormat: Text.RichText
        font: TextStyles.font(TextStyles.Subheadline, 400, root.ViewEnvironment.textScale)
        lineHeightMode: Text.FixedHeight
        lineHeight: fontMetrics.lineSpacing + 2
        color: Theme.ink
        wrapMode: Text.Wrap
        FontMetrics { id: fontMetrics; font: TextStyles.font(TextStyles.Subheadline, 400, root.ViewEnvironment.textScale) }
        ProbeMark { name: "feedback.tip" }
        RevealRow {}
    }

    RowLayout {
        visible: root.rows.includes("listen")
        Layout.topMargin: 14
        spacing: 8
        PillButton {
            small: true
            text: "Listen again"
            symbol: "speaker.wave.2.fill"
            onClicked: root.listen(false)
            ProbeMark { name: "feedback.listen" }
        }
        PillButton {
            small: true
            text: "Slow"
            onClicked: root.listen(true)
            ProbeMark { name: "feedback.slow" }
        }
        RevealRow {}
    }

    Text {
        visible: root.rows.includes("numbers")
        Layout.fillWidth: true
        Layout.topMargin: 10
        horizontalAlignment: Text.AlignHCenter
        text: "Numbers were heard as digits."
        font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
        color: root.ViewEnvironment.quietInk
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        ProbeMark { name: "feedback.numbers" }
        RevealRow {}
    }

    SpeechStateBanner {
        visible: root.rows.includes("banner")
        Layout.fillWidth: true
        feedback: root.feedback
        offersInHead: root.offersInHead
        onInHead: root.inHead()
        RevealRow {}
    }
}
