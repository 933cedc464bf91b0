import QtQuick
import QtQuick.Layouts
import Nalo

// The card for an outcome that is no verdict: its symbol, its sentence and, after no
// speech or an unavailable check, "Say it in my head".
Rectangle {
    id: root

    required property SpeakingFeedback feedback
    // Shows the "Say it in my head" button (the owner handles `inHead`).
    property bool offersInHead: false
    signal inHead()

    objectName: "speech.banner"
    visible: !feedback.isVerdict && feedback.kind !== ""
    implicitHeight: visible ? row.implicitHeight + 28 : 0
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.75)
    border.width: 0.5
    border.color: Qt.rgba(0x12 / 255, 0x18 / 255, 0x26 / 255, 0.08)
    Accessible.role: Accessible.StaticText
    Accessible.name: feedback.message

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
        spacing: 10
        Text {
            Layout.preferredWidth: 20
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            text: Symbols.glyph(root.feedback.symbol)
            font.family: "Material Icons"
            font.pixelSize: TextStyles.size(TextStyles.Subheadline, root.ViewEnvironment.textScale)
            color: "#6E6E73"
            textFormat: Text.PlainText
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                Layout.fillWidth: true
                text: root.feedback.message
                font: TextStyles.font(TextStyles.Subheadline, 400, root.ViewEnvironment.textScale)
                color: Theme.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            PillButton {
                visible: root.feedback.offersInHead && root.offersInHead
                small: true
                text: "Say it in my head"
                onClicked: root.inHead()
            }
        }
    }
}
