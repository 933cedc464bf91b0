import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// The first listen: the exchange as rows without text, playing by itself shortly after
// the screen shows, with Slow, play / pause and Lines under it.
Item {
    id: view

    required property LessonModel model
    readonly property StepContent content: StepContent { lesson: view.model }
    // Asked when the content is built; nothing watches the device afterwards.
    readonly property bool soundOff: content.soundOff()
    readonly property bool busy: model.isPlayingExchange || model.playingLine >= 0

    StepTasks {
        lesson: view.model
        view: StepTasks.FirstListen
    }

    StepScroll {
        id: scroll
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: controls.top
        horizontalPadding: 0
        topPadding: 0
        reveal.trigger: view.model.playingLine
        reveal.target: "listen.row" + Math.max(0, view.model.playingLine)
        reveal.keep: "step.keep"
        reveal.restsAtTop: view.model.playingLine <= 0

        Item {
            objectName: "step.top"
            width: parent.width
            height: heading.implicitHeight + 14
            StepHeading {
                id: heading
                x: 26
                y: 14
                width: parent.width - 52
                label: "Listen"
                title: view.content.scene
                note: "First listen. The text comes after."
                noteSymbol: "eye.slash"
                titleStyle: TextStyles.Title
            }
        }

        Row {
            visible: view.soundOff
            x: 26
            width: parent.width - 52
            topPadding: 10
            spacing: 6
            Text {
                text: Symbols.glyph("speaker.slash")
                font.family: Symbols.family
                font.pixelSize: notice.font.pixelSize
                color: notice.color
            }
            Text {
                id: notice
                width: parent.width - 30
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: "Turn your sound up to hear the conversation."
                font: TextStyles.font(TextStyles.Footnote, 400, view.ViewEnvironment.textScale)
                color: view.ViewEnvironment.quietInk
            }
        }

        Item { width: 1; height: 34 }

        Column {
            x: 16
            width: parent.width - 32
            spacing: 8
            Repeater {
                model: view.content.lines
                delegate: ListenRow {
                    required property var modelData
                    width: parent.width
                    lesson: view.model
                    content: view.content
                    line: modelData
                }
            }
        }
    }

    Row {
        id: controls
        objectName: "controls"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 22

        PillButton {
            objectName: "listen.slow"
            anchors.verticalCenter: parent.verticalCenter
            text: "Slow"
            onClicked: view.model.playExchange(true)
        }
        Item {
            objectName: "listen.play"
            width: 52
            height: 52
            anchors.verticalCenter: parent.verticalCenter
            DropShadow {
                anchors.fill: disc
                source: disc
                color: Qt.rgba(0, 0, 0, 0.28)
                radius: 12
                samples: 25
                verticalOffset: 10
                transparentBorder: true
            }
            DropShadow {
                anchors.fill: disc
                source: disc
                color: Qt.rgba(0, 0, 0, 0.25)
                radius: 1.5
                samples: 5
                verticalOffset: 2
                transparentBorder: true
            }
            Rectangle {
                id: disc
                anchors.fill: parent
                radius: width / 2
                color: "black"
                Text {
                    anchors.centerIn: parent
                    text: Symbols.glyph(view.model.isPlayingExchange || view.model.playingLine >= 0 ? "pause.fill" : "play.fill")
                    font.family: Symbols.family
                    font.pixelSize: 22
                    color: "white"
                }
            }
            TapHandler {
                onTapped: view.busy ? view.model.stopPlayback() : view.model.playExchange(false)
            }
            Accessible.role: Accessible.Button
            Accessible.name: view.model.isPlayingExchange ? "Pause" : "Play"
            Accessible.onPressAction: view.busy ? view.model.stopPlayback() : view.model.playExchange(false)
        }
        PillButton {
            objectName: "listen.lines"
            anchors.verticalCenter: parent.verticalCenter
            text: "Lines"
            Accessible.description: "Plays the next line on its own"
            onClicked: view.model.playNextLine()
        }
    }
}
