import QtQuick
import QtQuick.Layouts
import Nalo

// Say it in the head, reveal, answer whether it came out like that, then go on.
ColumnLayout {
    id: root

    required property AppModel app
    property bool revealed: false
    // Answered: `marked` holds the answer.
    property bool answered: false
    property bool marked: false
    property bool listens: false
    property bool willAdvance: false
    property real beat: 0
    signal reveal()
    signal mark(bool saidIt)
    signal next()

    readonly property SelfCheckModel model: SelfCheckModel { app: root.app }
    readonly property string group: model.group(revealed, answered)

    spacing: 12
    Layout.leftMargin: 24
    Layout.rightMargin: 24
    Layout.bottomMargin: 24

    InHeadReasonLine { Layout.fillWidth: true; model: root.model }

    Text {
        visible: root.group === "reveal"
        Layout.alignment: Qt.AlignHCenter
        text: root.model.instruction(root.listens)
        font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
        color: root.ViewEnvironment.quietInk
        textFormat: Text.PlainText
        ProbeMark { name: "selfcheck.instruction" }
    }
    PrimaryButton {
        visible: root.group === "reveal"
        Layout.alignment: Qt.AlignHCenter
        text: "Reveal"
        buttonHeight: 34
        shadow: true
        fitted: true
        onClicked: root.reveal()
        ProbeMark { name: "selfcheck.reveal" }
    }
    Text {
        visible: root.group === "answer"
        Layout.alignment: Qt.AlignHCenter
        text: "Did you say it like that?"
        font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
        color: root.ViewEnvironment.quietInk
        textFormat: Text.PlainText
        ProbeMark { name: "selfcheck.question" }
    }
    RowLayout {
        visible: root.group === "answer"
        Layout.alignment: Qt.AlignHCenter
        spacing: 12
        SecondaryButton {
            text: "Not yet"
            fitted: true
            onClicked: root.mark(false)
            ProbeMark { name: "selfcheck.notYet" }
        }
        PrimaryButton {
            text: "Yes"
            buttonHeight: 34
            shadow: true
            fitted: true
            onClicked: root.mark(true)
            ProbeMark { name: "selfcheck.yes" }
        }
    }
    AdvanceButton {
        visible: root.group === "next"
        Layout.alignment: Qt.AlignHCenter
        text: "Next"
        filling: root.willAdvance
        duration: root.beat
        fitted: true
        onClicked: root.next()
        ProbeMark { name: "selfcheck.next" }
    }
}
