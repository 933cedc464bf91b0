import QtQuick
import QtQuick.Controls
import Nalo

// A lesson on its unit's page: the title and its phrases in Japanese, the check dot
// once done, or Start / Continue with a dark border on the lesson to take next.
AbstractButton {
    id: card

    // An entry of UnitPageModel.lessons.
    property var lesson: ({})
    signal open()

    focusPolicy: Qt.TabFocus
    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    implicitHeight: Math.max(texts.implicitHeight, trailing.implicitHeight) + topPadding + bottomPadding
    Accessible.role: Accessible.Button
    Accessible.name: lesson.title || ""
    onClicked: open()

    background: Item {
        SoftShadow {
            anchors.fill: face
            cornerRadius: 16
            color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.05)
            blur: 1
            verticalOffset: 1
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 16
            color: "white"
        }
        Rectangle {
            objectName: "lesson.border"
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: card.lesson.isCurrent ? 1.5 : 0.5
            border.color: card.lesson.isCurrent ? Theme.ink
                        : Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.08)
        }
    }

    contentItem: Item {
        implicitHeight: Math.max(texts.implicitHeight, trailing.implicitHeight)

        Column {
            id: texts
            width: parent.width - trailing.width - 8
            spacing: 6

            Text {
                width: parent.width
                text: card.lesson.title || ""
                font: TextStyles.font(TextStyles.Callout, 600, card.ViewEnvironment.textScale)
                color: Theme.ink
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            WordFlow {
                width: parent.width
                height: implicitHeight
                spacing: 12
                lineSpacing: 4
                Repeater {
                    model: card.lesson.phrases || []
                    delegate: JapaneseText {
                        required property var modelData
                        width: Math.min(implicitWidth, texts.width)
                        words: modelData.words
                        joinsParticles: modelData.joinsParticles
                        romaji: modelData.romaji
                        size: 14
                        weight: 500
                        color: Theme.softInk
                    }
                }
            }
        }
        Item {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: card.lesson.isDone ? 22 : mark.implicitWidth
            implicitHeight: card.lesson.isDone ? 22 : mark.implicitHeight
            width: implicitWidth
            height: implicitHeight

            CheckDot {
                visible: card.lesson.isDone === true
                size: 22
            }
            Text {
                id: mark
                objectName: "lesson.mark"
                visible: !card.lesson.isDone && text !== ""
                text: card.lesson.mark || ""
                font: TextStyles.font(TextStyles.Footnote, 600, card.ViewEnvironment.textScale)
                color: Theme.ink
                textFormat: Text.PlainText
            }
        }
    }
}
