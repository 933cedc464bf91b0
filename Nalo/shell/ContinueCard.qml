import QtQuick
import Nalo

// The card of the lesson to take next: the unit, the lesson's title, the step bars and
// Start or Continue, beside the place's photograph when there is one.
Card {
    id: card

    property var current: ({})
    property bool showPhotograph: true
    readonly property bool hasPhotograph: showPhotograph && current.photograph !== undefined && current.photograph !== ""
    signal open()

    radius: 28
    lift: 1
    height: Math.max(text.implicitHeight, hasPhotograph ? 240 : 0)

    // Beside a taller text column the photograph stays in the middle.
    PlacePhoto {
        visible: card.hasPhotograph
        y: (card.height - height) / 2
        width: visible ? card.width - text.width : 0
        height: 240
        photograph: card.hasPhotograph ? card.current.photograph : ""
        aspect: PlaceArt.wideAspect
        radii: [28, 0, 0, 28]
    }
    Column {
        id: text
        x: card.hasPhotograph ? card.width - width : 0
        width: Math.min(card.width, 440)
        padding: 28
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width - 56
            text: card.current.unitLine || ""
            font: TextStyles.font(TextStyles.Footnote, 600, card.ViewEnvironment.textScale)
            color: Theme.softInk
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        Text {
            objectName: "home.continue.title"
            width: parent.width - 56
            topPadding: 4
            text: card.current.title || ""
            font: TextStyles.tracked(TextStyles.font(TextStyles.Title2, 600, card.ViewEnvironment.textScale), -0.4)
            color: Theme.ink
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 16 }
        StepBars {
            width: parent.width - 56
            current: card.current.step || 0
            fraction: card.current.fraction || 0
        }
        Item { width: 1; height: 18 }
        PrimaryButton {
            objectName: "home.continue.button"
            // The face starts at the text column's leading edge.
            width: Math.min(parent.width - 56, maximumWidth)
            buttonHeight: 34
            shadow: true
            text: card.current.buttonTitle || "Start"
            onClicked: card.open()
        }
    }
}
