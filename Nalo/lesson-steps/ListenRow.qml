import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// One line of the first listen: the speaker's avatar, the line's waveform tinted by
// whether it plays, was heard or waits, and its length. The playing row is lifted.
Item {
    id: row

    required property LessonModel lesson
    required property StepContent content
    required property int index
    required property var line

    readonly property bool current: lesson.playingLine === index
    readonly property string playingID: content.player ? content.player.playingID : ""

    implicitHeight: parts.implicitHeight + 20
    Accessible.role: Accessible.StaticText
    // Read again when the question is answered: the speakers get their names.
    Accessible.name: { row.lesson.questionAnswer; row.lesson.listenPhase; return row.content.rowName(row.index) }

    Item {
        id: lift
        anchors.fill: parent
        opacity: row.current ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }

        DropShadow {
            anchors.fill: plate
            source: plate
            color: Qt.rgba(0x14 / 255, 0x1e / 255, 0x32 / 255, 0.12)
            radius: 12
            samples: 25
            verticalOffset: 10
            transparentBorder: true
        }
        Rectangle {
            id: plate
            anchors.fill: parent
            radius: 20
            color: Qt.rgba(1, 1, 1, 0.94)
            border.width: 0.5
            border.color: Qt.rgba(0x14 / 255, 0x1e / 255, 0x32 / 255, 0.07)
        }
    }

    Row {
        id: parts
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 12

        AvatarTile {
            id: avatar
            objectName: "listen.row" + row.index + ".avatar"
            anchors.verticalCenter: parent.verticalCenter
            size: 36
            initial: row.line.initial
            portrait: ImageAssets.portraitName(row.line.speaker)
        }
        WaveformView {
            objectName: "listen.row" + row.index + ".wave"
            anchors.verticalCenter: parent.verticalCenter
            width: parts.width - avatar.width - length.width - 2 * parts.spacing
            height: 34
            barWidth: 3
            gap: 2
            peaks: row.content.peaks(row.index)
            tint: row.content.rowTint(row.index, row.lesson.playingLine, row.playingID, row.lesson.heardLines)
            played: row.content.player ? row.content.rowPlayed(row.index, row.lesson.playingLine, row.playingID,
                                                               row.content.player.progress) : 0
        }
        Text {
            id: length
            objectName: "listen.row" + row.index + ".duration"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(44, implicitWidth)
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
            text: row.content.lengthTexts[row.index] ?? ""
            font: TextStyles.font(TextStyles.Caption, row.current ? 600 : 400, row.ViewEnvironment.textScale)
            color: row.current ? Theme.accent : row.ViewEnvironment.quietInk
        }
    }

    RevealRow {}
    RevealBox { name: "listen.row" + row.index }
}
