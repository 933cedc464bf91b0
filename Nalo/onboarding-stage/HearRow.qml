import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// One hear-yourself row: the phrase's tiles with a play button, and the learner's and
// the partner's waves under them. While either plays, the word being heard lights up and
// its wave fills. The stage builds rows 0 and 1; the column builds them with `mac` false.
Item {
    id: hearRow

    property OnboardingFlow flow
    property int row: 0
    property bool mac: true
    property bool reduce: false

    signal play()

    objectName: "ob.hearRow" + row
    implicitHeight: body.implicitHeight + 30

    HearRowModel {
        id: rowModel
        flow: hearRow.flow
        row: hearRow.row
        mac: hearRow.mac
    }

    Card {
        anchors.fill: parent
        radius: 26
        fill: Qt.rgba(1, 1, 1, 0.94)
        lift: 1
    }
    ProbeMark { name: "ob.hearRow" + hearRow.row }

    Column {
        id: body
        x: 16
        y: 16
        width: hearRow.width - 32

        Item {
            width: parent.width
            height: Math.max(tiles.height, 44)

            Row {
                id: tiles
                anchors.verticalCenter: parent.verticalCenter
                spacing: rowModel.gap
                Repeater {
                    model: Math.min(rowModel.tiles.length, rowModel.widths.length)
                    PorcelainTile {
                        id: tile
                        required property int index
                        readonly property bool lit: rowModel.lit === index
                        size: rowModel.tileHeight
                        corner: 0.29 * rowModel.tileHeight
                        tileWidth: rowModel.widths[index]
                        width: tileWidth
                        height: size
                        scale: lit && !hearRow.reduce ? 1.08 : 1
                        // The lit tile glows in the accent, under its face.
                        Item {
                            z: -1
                            anchors.fill: parent
                            visible: tile.lit
                            Rectangle {
                                id: glowShape
                                anchors.fill: parent
                                radius: tile.corner
                                color: "#FCFDFE"
                                visible: false
                            }
                            DropShadow {
                                anchors.fill: glowShape
                                source: glowShape
                                color: Qt.rgba(0.110, 0.306, 0.847, 0.25)
                                radius: 6
                                samples: 13
                                transparentBorder: true
                            }
                        }
                        Text {
                            anchors.centerIn: parent
                            text: rowModel.tiles[tile.index]
                            textFormat: Text.PlainText
                            font.family: "Noto Sans CJK JP"
                            font.pixelSize: rowModel.fontSize
                            font.weight: Font.Bold
                            color: tile.lit ? "#1C4ED8" : "#1D1D1F"
                        }
                    }
                }
            }
            Rectangle {
                objectName: "ob.hearPlay" + hearRow.row
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 22
                color: "black"
                Accessible.role: Accessible.Button
                Accessible.name: rowModel.playLabel
                Accessible.onPressAction: hearRow.play()
                Text {
                    anchors.centerIn: parent
                    text: Symbols.glyph("play.fill")
                    font.family: Symbols.family
                    font.pixelSize: 16
                    color: "white"
                }
                TapHandler {
                    onTapped: hearRow.play()
                }
            }
        }
        Row {
            visible: rowModel.showsYou
            topPadding: 12
            spacing: 10
            StageText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(36, implicitWidth)
                text: "You"
                base: 12
                weight: 600
                color: "#6E6E73"
                probe: "ob.waveYou"
            }
            WaveformView {
                anchors.verticalCenter: parent.verticalCenter
                width: body.width - 46
                height: 16
                peaks: rowModel.takePeaks
                tint: rowModel.takePlaying ? WaveformView.Playing : WaveformView.Heard
                played: rowModel.takePlaying ? rowModel.progress : 0
                barWidth: 3
                gap: 2
            }
        }
        Row {
            visible: rowModel.hasPhrase
            topPadding: 6
            spacing: 10
            StageText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(36, implicitWidth)
                text: rowModel.partnerName
                base: 12
                weight: 600
                color: "#6E6E73"
                probe: rowModel.partnerName === "You" ? "ob.waveYou" : "ob.waveHer"
            }
            WaveformView {
                anchors.verticalCenter: parent.verticalCenter
                width: body.width - 46
                height: 16
                peaks: rowModel.partnerPeaks
                tint: rowModel.partnerPlaying ? WaveformView.Playing : WaveformView.Heard
                played: rowModel.partnerPlaying ? rowModel.progress : 0
                barWidth: 3
                gap: 2
            }
        }
    }
}
