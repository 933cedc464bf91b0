import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalo

// The shared page of the two consent sheets: what is sent where, what "Not now" means,
// the privacy link, and the two answers, which stay in view while the words scroll when
// the sheet has less room than they take.
Item {
    id: page

    property string symbol
    property string title
    property string agreement
    property string notNow
    property string probe
    signal agree()
    signal decline()

    implicitWidth: 600
    implicitHeight: layout.implicitHeight

    ColumnLayout {
        id: layout
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: words
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: column.implicitHeight
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            Column {
                id: column
                width: words.width
                padding: 28
                bottomPadding: 0

                SheetBadge { symbol: page.symbol }
                Item { width: 1; height: 18 }
                Text {
                    objectName: page.probe + ".title"
                    width: page.width - 56
                    text: page.title
                    font: TextStyles.tracked(TextStyles.font(TextStyles.Title2, 600, page.ViewEnvironment.textScale), -0.4)
                    color: Theme.ink
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                }
                Item { width: 1; height: 10 }
                Text {
                    objectName: page.probe + ".words"
                    width: page.width - 56
                    text: page.agreement
                    font: TextStyles.font(TextStyles.Body, -1, page.ViewEnvironment.textScale)
                    color: Theme.ink
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 12 }
                Text {
                    objectName: page.probe + ".notNowLine"
                    width: page.width - 56
                    text: page.notNow
                    font: TextStyles.font(TextStyles.Footnote, -1, page.ViewEnvironment.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 12 }
                PrivacyLink {
                    width: page.width - 56
                    style: TextStyles.Body
                }
            }
        }
        Row {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 22
            Layout.rightMargin: 28
            Layout.bottomMargin: 28
            spacing: 10

            Button {
                id: notNowButton
                objectName: page.probe + ".notNow"
                text: "Not now"
                focusPolicy: Qt.NoFocus
                onClicked: page.decline()
                background: Rectangle {
                    implicitWidth: 100
                    implicitHeight: 40
                    radius: 6
                    color: notNowButton.down ? Qt.rgba(0, 0, 0, 0.1) : Qt.rgba(0, 0, 0, 0.05)
                    border.width: 0.5
                    border.color: Qt.rgba(0, 0, 0, 0.15)
                }
            }
            Button {
                id: agreeButton
                objectName: page.probe + ".agree"
                text: "Agree"
                focusPolicy: Qt.NoFocus
                onClicked: page.agree()
                contentItem: Text {
                    text: agreeButton.text
                    font: agreeButton.font
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                }
                background: Rectangle {
                    implicitWidth: 100
                    implicitHeight: 40
                    radius: 6
                    color: agreeButton.down ? "#333333" : "black"
                }
            }
        }
    }
}
