import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// One line of the conversation: avatar, the Japanese (or "Show text" in the ear-only
// mode), the meaning on request, and chips to play it, play it slowly and show the meaning.
Item {
    id: row

    required property LessonModel lesson
    required property StepContent content
    required property int index
    required property var line

    readonly property bool current: lesson.playingLine === index
    readonly property bool showsText: content.textMode !== "earOnly" || lesson.revealedLines.includes(index)
    readonly property bool translated: lesson.translatedLines.includes(index)

    objectName: "conversation.row" + index
    implicitHeight: Math.max(avatar.y + avatar.height, body.implicitHeight, tools.y + tools.height) + 16

    DropShadow {
        anchors.fill: plate
        source: plate
        visible: row.current
        color: Qt.rgba(0x14 / 255, 0x1e / 255, 0x32 / 255, 0.12)
        radius: 12
        samples: 25
        verticalOffset: 10
        transparentBorder: true
    }
    Rectangle {
        id: plate
        anchors.fill: parent
        visible: row.current
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.94)
    }

    AvatarTile {
        id: avatar
        x: 12
        y: 8 + (row.showsText ? 12 : 0)
        size: 34
        initial: row.line.initial
        portrait: ImageAssets.portraitName(row.line.speaker)
    }

    Column {
        id: body
        x: avatar.x + avatar.width + 12
        y: 8
        width: tools.x - 12 - x
        spacing: 8

        JapaneseText {
            visible: row.showsText
            objectName: "conversation.row" + row.index + ".japanese"
            width: parent.width
            words: row.line.japanese.words
            joinsParticles: row.line.japanese.joinsParticles
            romaji: row.line.japanese.romaji
            size: 21
            weight: 600
            color: Theme.ink
            ViewEnvironment.rubyMargin: 12
            Accessible.name: row.content.speakerLine(row.index)
            TapHandler { onTapped: row.content.toggleMeaning(row.index) }
        }
        MiniButton {
            visible: !row.showsText
            text: "Show text"
            onClicked: row.content.revealLine(row.index)
        }
        CourseText {
            visible: row.translated
            objectName: "conversation.row" + row.index + ".meaning"
            width: parent.width
            copy: row.line.translation
            font: TextStyles.font(TextStyles.Subheadline, 400, row.ViewEnvironment.textScale)
            color: row.ViewEnvironment.quietInk
            // The meaning eases in as it opens.
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        }
    }

    Row {
        id: tools
        objectName: "conversation.row" + row.index + ".tools"
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 8 + (row.showsText ? 14 : 2)
        spacing: 8
        SmallChipStyle {
            symbol: "speaker.wave.2.fill"
            Accessible.name: "Play"
            onClicked: row.lesson.playLine(row.index, false)
        }
        SmallChipStyle {
            text: "Slow"
            onClicked: row.lesson.playLine(row.index, true)
        }
        SmallChipStyle {
            symbol: "character.bubble"
            Accessible.name: row.translated ? "Hide the meaning" : "Show the meaning"
            onClicked: row.content.toggleMeaning(row.index)
        }
    }

    RevealRow {}
    RevealBox { name: "listen.row" + row.index }
}
