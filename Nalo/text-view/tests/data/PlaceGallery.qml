import QtQuick
import Nalo

// The place pictures for a look at them: with `backdrop` empty, the covers of the thirteen
// places as home-screen cards; with a place in `backdrop`, that place's blurred backdrop
// behind a lesson-like panel.
Rectangle {
    id: gallery
    width: 1180
    height: 780
    color: Theme.mist

    property string backdrop
    // The cover focus of every place, in the course's order.
    readonly property var covers: [
        ["hello", 0.32, 0.89], ["meet", 0.71, 0.87], ["cafe", 0.54, 0.76], ["market", 0.50, 0.87],
        ["konbini", 0.52, 0.76], ["station", 0.18, 0.50], ["taxi", 0.50, 0.72], ["ramen", 0.54, 0.83],
        ["shopping", 0.57, 0.86], ["yakitori", 0.37, 0.81], ["izakaya", 0.69, 0.78], ["drugstore", 0.62, 0.66],
        ["hotel", 0.56, 0.59]
    ]
    Grid {
        visible: gallery.backdrop === ""
        x: 24
        y: 24
        columns: 5
        spacing: 20

        Repeater {
            model: gallery.covers

            Card {
                required property var modelData

                lift: 0.4
                Item {
                    width: 208
                    height: 208 / 1.6 + 34
                    Rectangle {
                        anchors.fill: parent
                        radius: 16
                        color: "white"
                    }
                    PlaceFill {
                        id: photo
                        width: parent.width
                        height: parent.width / 1.6
                        photograph: "place-" + modelData[0] + "-cover"
                        aspect: PlaceArt.coverAspect
                        focusPoint: Qt.point(modelData[1], modelData[2])
                        layer.enabled: true
                    }
                    Text {
                        x: 14
                        y: photo.height + 8
                        text: modelData[0]
                        font: TextStyles.font(TextStyles.Subheadline, 600, 1)
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    Item {
        anchors.fill: parent
        visible: gallery.backdrop !== ""

        PlaceBackdrop {
            anchors.fill: parent
            place: gallery.backdrop
        }
        Card {
            anchors.centerIn: parent
            lift: 1
            radius: 20
            Item {
                width: 520
                height: 300
                Column {
                    anchors.centerIn: parent
                    spacing: 12
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "コーヒーを ください。"
                        font.family: "Noto Sans CJK JP"
                        font.pixelSize: 34
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "A coffee, please."
                        font: TextStyles.font(TextStyles.Body, 500, 1)
                        color: Theme.softInk
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
