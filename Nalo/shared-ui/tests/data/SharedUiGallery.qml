import QtQuick
import Nalo

// The shared views side by side, for a look at them. The test that loads it provides
// stand-in pictures for the café (wide and cover) and one portrait.
Rectangle {
    id: gallery
    width: 980
    height: 860
    color: Theme.mist

    component Caption: Text {
        font: TextStyles.font(TextStyles.Caption, 500, 1)
        color: Theme.softInk
        textFormat: Text.PlainText
    }
    component Chip: Rectangle {
        property alias text: chipLabel.text
        property alias pixelSize: chipLabel.font.pixelSize
        implicitWidth: chipLabel.implicitWidth + 20
        implicitHeight: chipLabel.implicitHeight + 10
        baselineOffset: chipLabel.y + chipLabel.baselineOffset
        radius: 8
        color: "white"
        border.color: Theme.rule
        Text {
            id: chipLabel
            x: 10
            y: 5
            font.family: "Noto Sans CJK JP"
            color: Theme.ink
            textFormat: Text.PlainText
        }
    }

    Column {
        x: 20
        y: 16
        spacing: 14

        Row {
            spacing: 16
            Column {
                spacing: 4
                Caption { text: "PlaceBackdrop: café (stand-in picture, blurred, veiled)" }
                PlaceBackdrop {
                    width: 300; height: 180; place: "cafe"
                    Card {
                        anchors.centerIn: parent
                        lift: 1
                        MixedText {
                            width: 240; padding: 14
                            string: "Order with *コーヒー を ください*."
                        }
                    }
                }
            }
            Column {
                spacing: 4
                Caption { text: "PlaceBackdrop: hotel (no picture: studio light)" }
                PlaceBackdrop { width: 300; height: 180; place: "hotel" }
            }
            Column {
                spacing: 4
                Caption { text: "PlaceFill: café cover, focus (0.54, 0.76)" }
                PlaceFill {
                    width: 300; height: 180
                    photograph: "place-cafe-cover"; aspect: PlaceArt.coverAspect; focusPoint: Qt.point(0.54, 0.76)
                }
            }
        }

        Row {
            spacing: 16
            Column {
                width: 300
                spacing: 6
                Caption { text: "MixedText (ink, romaji on)" }
                MixedText { width: 300; style: TextStyles.Title3; string: "Say *{以上|いじょう}です* when you are done, or *「はい」* to agree." }
                Caption { text: "MixedText (accent, romaji off)" }
                MixedText { width: 300; color: Theme.accent; ViewEnvironment.showRomaji: false; string: "Say *{以上|いじょう}です* when you are done." }
            }
            Column {
                width: 300
                spacing: 6
                Caption { text: "CourseText (caller's font and colour)" }
                CourseText { width: 300; font.pixelSize: 15; color: Theme.graphite; copy: "The station is *{駅|えき}* and the exit is *{出口|でぐち}*." }
                Caption { text: "Markup from elsewhere stays text" }
                MixedText { width: 300; string: "<b>not bold</b> & *{壊|こわ}れた* *{a|*" }
            }
            Column {
                spacing: 6
                Caption { text: "SVGShape (200 × 150 box in 150 × 112)" }
                SVGShape {
                    width: 150; height: 112; viewBox: Qt.size(200, 150); color: Theme.accent
                    d: "M100 140 C 20 90, 0 40, 50 20 S 100 40, 100 50 C 100 40, 120 0, 160 20 S 180 90, 100 140 Z"
                }
            }
        }

        Row {
            spacing: 18
            Column {
                spacing: 4
                Caption { text: "PorcelainTile" }
                Row {
                    spacing: 14
                    PorcelainTile { size: 56; Text { text: "駅"; font.family: "Noto Sans CJK JP"; font.pixelSize: 26; color: Theme.ink } }
                    PorcelainTile { size: 44; tileWidth: 120; Text { text: "コーヒー"; font.family: "Noto Sans CJK JP"; font.pixelSize: 18; color: Theme.ink } }
                    PorcelainTile { size: 56; corner: 12; Text { text: "A"; font.pixelSize: 22; color: Theme.ink } }
                }
            }
            Column {
                spacing: 4
                Caption { text: "AvatarTile, CheckDot" }
                Row {
                    spacing: 14
                    AvatarTile { size: 56; portrait: ImageAssets.portraitName("gallery") }
                    AvatarTile { size: 56; initial: "M" }
                    AvatarTile { size: 56 }
                    CheckDot { size: 28; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            Column {
                spacing: 4
                Caption { text: "Card: lift 0 and 1" }
                Row {
                    spacing: 18
                    Card { radius: 14; Text { padding: 16; text: "lift 0"; color: Theme.ink } }
                    Card { radius: 14; lift: 1; Text { padding: 16; text: "lift 1"; color: Theme.ink } }
                }
            }
        }

        Row {
            spacing: 24
            Column {
                spacing: 6
                Caption { text: "WaveformView: playing 0.4, waiting, heard; 30 peaks in room for 20 bars" }
                Repeater {
                    model: [WaveformView.Playing, WaveformView.Waiting, WaveformView.Heard]
                    WaveformView {
                        required property int modelData
                        width: 99; height: 28; barWidth: 3; gap: 2
                        tint: modelData; played: 0.4
                        peaks: Array.from({length: 30}, (_, i) => Math.abs(Math.sin(i / 3)) * (i % 7 === 0 ? 0 : 1))
                    }
                }
            }
            Column {
                spacing: 4
                Caption { text: "WordFlow in 330 points: mixed sizes on shared baselines" }
                Rectangle {
                    width: 330; height: flow.implicitHeight; color: "transparent"; border.color: Theme.rule
                    WordFlow {
                        id: flow
                        width: 330; spacing: 8; lineSpacing: 8
                        Chip { text: "わたし"; pixelSize: 16 }
                        Chip { text: "は"; pixelSize: 12 }
                        Chip { text: "東京"; pixelSize: 26 }
                        Chip { text: "に"; pixelSize: 12 }
                        Chip { text: "行きます"; pixelSize: 20 }
                        Text { text: "plain"; font.pixelSize: 14; color: Theme.softInk }
                        Chip { text: "きのう"; pixelSize: 16 }
                        Rectangle { implicitWidth: 24; implicitHeight: 24; radius: 12; color: Theme.accentWash }
                    }
                }
            }
            Column {
                spacing: 4
                Caption { text: "WordFlow centred" }
                WordFlow {
                    width: 200; spacing: 6; lineSpacing: 6; alignment: WordFlow.Center
                    Repeater {
                        model: ["ひとつ", "ふたつ", "みっつ", "よっつ", "いつつ"]
                        Chip { required property string modelData; text: modelData; pixelSize: 15 }
                    }
                }
            }
        }

        Column {
            spacing: 6
            Caption { text: "AdvanceButton: plain, filling (mid-sweep), fitted, long title" }
            Row {
                spacing: 16
                AdvanceButton { width: 220; text: "Continue" }
                AdvanceButton { objectName: "sweeping"; width: 220; text: "Next card"; filling: true; duration: 2 }
                AdvanceButton { text: "OK"; fitted: true }
                AdvanceButton { width: 240; text: "Move on to the next part of this lesson when you are ready to go" }
            }
        }
    }
}
