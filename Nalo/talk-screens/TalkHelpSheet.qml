import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// Help beside the conversation: the partner's last line again (slowly, then its meaning),
// English turned into a Japanese line to say, and the lines the scene suggests.
Rectangle {
    id: sheet

    required property AppModel app
    required property TalkSession session
    readonly property real textScale: ViewEnvironment.textScale
    property alias english: field.text

    objectName: "talk.help.sheet"
    color: "white"

    TalkHelpModel {
        id: help
        app: sheet.app
        session: sheet.session
    }

    function ask() { if (help.askEnabled(field.text)) help.ask(field.text) }

    Keys.onEscapePressed: help.close()

    Rectangle {
        anchors.left: parent.left
        width: 1
        height: parent.height
        color: Theme.edge
    }

    Item {
        id: top
        objectName: "talk.help.header"
        width: parent.width
        height: done.height + 28
        Text {
            x: 20
            anchors.verticalCenter: done.verticalCenter
            text: "Help"
            font: TextStyles.font(TextStyles.Headline, -1, sheet.textScale)
            color: Theme.ink
            textFormat: Text.PlainText
        }
        MiniButton {
            id: done
            objectName: "talk.help.done"
            anchors.right: parent.right
            anchors.rightMargin: 20
            y: 20
            text: "Done"
            onClicked: help.close()
        }
    }

    Flickable {
        id: scroll
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: sections.height
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        layer.enabled: fade.drawn
        layer.effect: OpacityMask { maskSource: fade }

        Column {
            id: sections
            objectName: "talk.help.content"
            width: scroll.width
            leftPadding: 20
            rightPadding: 20
            topPadding: 8
            bottomPadding: 44
            spacing: 22
            readonly property real inner: width - 40

            Column {
                width: sections.inner
                spacing: 10
                Text {
                    text: "What did they say?"
                    font: TextStyles.font(TextStyles.Subheadline, 600, sheet.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                }
                JapaneseText {
                    visible: help.hasPartnerLine
                    width: parent.width
                    words: help.partnerLine.words
                    romaji: help.partnerLine.romaji
                    joinsParticles: help.partnerLine.joinsParticles
                    size: 19
                    weight: 600
                    color: Theme.ink
                }
                Text {
                    objectName: "talk.help.english"
                    visible: help.meaning !== ""
                    width: parent.width
                    text: help.meaning
                    font: TextStyles.font(TextStyles.Callout, -1, sheet.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                PillButton {
                    objectName: "talk.help.slow"
                    visible: help.hasPartnerLine
                    small: true
                    active: help.hearing
                    enabled: !help.hearing
                    text: "Hear it slowly"
                    symbol: "tortoise"
                    onClicked: help.hearSlowly()
                }
            }

            Column {
                width: sections.inner
                spacing: 10
                Text {
                    text: "Help me say it"
                    font: TextStyles.font(TextStyles.Subheadline, 600, sheet.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                }
                TextField {
                    id: field
                    objectName: "talk.help.field"
                    width: parent.width
                    placeholderText: "Type it in English"
                    font: TextStyles.font(TextStyles.Body, -1, sheet.textScale)
                    onAccepted: sheet.ask()
                    Keys.onEscapePressed: help.close()
                }
                PillButton {
                    objectName: "talk.help.ask"
                    small: true
                    enabled: help.askEnabled(field.text)
                    text: "Get the Japanese"
                    onClicked: sheet.ask()
                }
                BusyIndicator {
                    objectName: "talk.help.working"
                    visible: help.state === "working"
                    running: visible
                    width: 24
                    height: 24
                }
                Card {
                    objectName: "talk.help.answer"
                    visible: help.state === "answered"
                    width: parent.width
                    height: answer.implicitHeight
                    radius: 16
                    fill: Theme.mist
                    lift: 1
                    Column {
                        id: answer
                        width: parent.width
                        padding: 14
                        spacing: 6
                        Text {
                            text: "You could say"
                            font: TextStyles.font(TextStyles.Footnote, 600, sheet.textScale)
                            color: Theme.softInk
                            textFormat: Text.PlainText
                        }
                        JapaneseText {
                            width: parent.width - 28
                            words: help.answerLine.words
                            romaji: help.answerLine.romaji
                            joinsParticles: help.answerLine.joinsParticles
                            size: 21
                            weight: 600
                            color: Theme.ink
                            probe: "talk.help.line"
                        }
                        Text {
                            width: parent.width - 28
                            text: help.answerEnglish
                            font: TextStyles.font(TextStyles.Footnote, -1, sheet.textScale)
                            color: Theme.softInk
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                        }
                        Text {
                            text: "Say it with the talk button."
                            font: TextStyles.font(TextStyles.Footnote, -1, sheet.textScale)
                            color: Theme.faintInk
                            textFormat: Text.PlainText
                        }
                    }
                }
                Text {
                    objectName: "talk.help.problem"
                    visible: help.state === "problem"
                    width: parent.width
                    text: help.problem
                    font: TextStyles.font(TextStyles.Footnote, -1, sheet.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
            }

            Column {
                visible: help.showsSuggestions
                width: sections.inner
                spacing: 10
                Text {
                    text: "Lines you could say"
                    font: TextStyles.font(TextStyles.Subheadline, 600, sheet.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                }
                Repeater {
                    model: help.suggestions
                    delegate: Card {
                        id: suggestion
                        required property var modelData
                        objectName: "talk.suggestion"
                        width: sections.inner
                        height: lines.implicitHeight
                        radius: 14
                        fill: Theme.mist
                        lift: 1
                        Column {
                            id: lines
                            width: parent.width
                            padding: 12
                            spacing: 3
                            JapaneseText {
                                width: parent.width - 24
                                words: suggestion.modelData.line.words
                                romaji: suggestion.modelData.line.romaji
                                joinsParticles: suggestion.modelData.line.joinsParticles
                                size: 18
                                weight: 600
                                color: Theme.ink
                            }
                            Text {
                                width: parent.width - 24
                                text: suggestion.modelData.english
                                font: TextStyles.font(TextStyles.Footnote, -1, sheet.textScale)
                                color: Theme.softInk
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
    BottomFadeMask {
        id: fade
        anchors.fill: scroll
    }
}
