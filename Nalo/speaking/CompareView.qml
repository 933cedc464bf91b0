import QtQuick
import Qt5Compat.GraphicalEffects
import QtQuick.Layouts
import Nalo

// The course voice's model answer and the learner's take, side by side: word chips
// that light up as either plays, and a row for each with a play button, a waveform
// and its length.
Card {
    id: root

    property alias app: compare.app
    property alias nativeID: compare.nativeID
    property alias nativeText: compare.nativeText
    property alias takeFile: compare.takeFile
    property alias takeDurationMs: compare.takeDurationMs
    property alias autoPlay: compare.autoPlay
    // On screen: plays by itself once when autoPlay; off screen stops playing.
    property bool active: true
    signal compared()
    signal autoPlayed()

    radius: 24
    fill: Qt.rgba(1, 1, 1, 0.94)
    lift: 0.7
    implicitHeight: column.implicitHeight + 28
    Accessible.role: Accessible.Grouping

    onActiveChanged: active ? compare.appear() : compare.disappear()
    Component.onCompleted: if (active) compare.appear()
    Component.onDestruction: compare.disappear()

    CompareModel {
        id: compare
        onCompared: root.compared()
        onAutoPlayed: root.autoPlayed()
    }

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16; topMargin: 14 }
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Flow {
                Layout.fillWidth: true
                spacing: 8
                ProbeMark { name: "compare.heading" }
                Text {
                    text: "Compare"
                    font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
                Text {
                    text: compare.headingLine
                    font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
                    color: "#6E6E73"
                    textFormat: Text.PlainText
                }
            }
            Rectangle {
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                radius: 15
                color: "black"
                Accessible.role: Accessible.Button
                Accessible.name: "Play " + compare.headingLine
                Accessible.onPressAction: compare.playBoth()
                Text {
                    anchors.centerIn: parent
                    text: Symbols.glyph("play.fill")
                    font.family: "Material Icons"
                    font.pixelSize: 14
                    color: "white"
                    textFormat: Text.PlainText
                }
                TapHandler { onTapped: compare.playBoth() }
            }
        }

        WordFlow {
            Layout.fillWidth: true
            spacing: 6
            lineSpacing: 6
            Accessible.ignored: true
            Repeater {
                model: compare.chips
                Item {
                    required property string modelData
                    required property int index
                    readonly property bool current: index === compare.currentWord
                    implicitWidth: chip.implicitWidth + 18
                    implicitHeight: 28
                    scale: current ? 1.06 : 1
                    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
                    DropShadow {
                        anchors.fill: chipFace
                        source: chipFace
                        color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.08)
                        radius: 2
                        samples: 5
                        verticalOffset: 1
                        transparentBorder: true
                    }
                    Rectangle {
                        id: chipFace
                        anchors.fill: parent
                        radius: 8
                        color: "white"
                    }
                    Text {
                        id: chip
                        anchors.centerIn: parent
                        text: parent.modelData
                        font.family: "Noto Sans CJK JP"
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: parent.current ? Theme.accent
                             : (compare.highlighting && parent.index < compare.currentWord ? Theme.ink : "#A1A1A6")
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        Repeater {
            model: [
                { name: compare.speakerName, id: compare.nativeID, native: true },
                { name: "You", id: "your-take", native: false }
            ]
            RowLayout {
                id: row
                required property var modelData
                readonly property bool playing: modelData.native ? compare.nativePlaying : compare.takePlaying
                Layout.fillWidth: true
                spacing: 10
                TapHandler { onTapped: parent.modelData.native ? compare.playNative() : compare.playTake() }
                Rectangle {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    radius: 14
                    color: "#E8EBF0"
                    Accessible.role: Accessible.Button
                    Accessible.name: compare.playLabel(parent.modelData.name)
                    Text {
                        anchors.centerIn: parent
                        text: Symbols.glyph(parent.parent.playing ? "speaker.wave.2.fill" : "play.fill")
                        font.family: "Material Icons"
                        font.pixelSize: 13
                        color: parent.parent.playing ? Theme.accent : Theme.ink
                        textFormat: Text.PlainText
                    }
                }
                Text {
                    Layout.preferredWidth: Math.max(nameMetrics.advanceWidth(compare.speakerName), nameMetrics.advanceWidth("You")) + 2
                    text: parent.modelData.name
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#6E6E73"
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    FontMetrics { id: nameMetrics; font.pixelSize: 13; font.weight: Font.DemiBold }
                }
                WaveformView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 26
                    // A take's waveform is read from its file only once the card shows it.
                    peaks: parent.modelData.native ? compare.nativePeaks : root.active ? compare.takePeaks : []
                    tint: parent.playing ? WaveformView.Playing : WaveformView.Heard
                    played: parent.playing ? compare.progress : 0
                    barWidth: 3
                    gap: 2
                }
                Text {
                    Layout.minimumWidth: 40
                    horizontalAlignment: Text.AlignRight
                    text: (parent.modelData.native ? compare.nativeSeconds : compare.takeSeconds).toFixed(1) + " s"
                    font: TextStyles.font(TextStyles.Caption, parent.playing ? 600 : 400, root.ViewEnvironment.textScale)
                    color: parent.playing ? Theme.accent : "#A1A1A6"
                    textFormat: Text.PlainText
                    ProbeMark { name: "compare.seconds." + row.modelData.id }
                }
            }
        }
    }
}
