import QtQuick
import Nalo

// The microphone beat's card: what listening means and the privacy link; its buttons
// are in the controls area.
Item {
    id: block

    property Item page

    implicitHeight: card.height + 12
    opacity: page.model.fadeIn("mic", 0, 0.4, page.now)

    SettingsPaneModel { id: texts }

    Card {
        id: card
        y: 12
        width: block.width
        height: content.implicitHeight + 40
        radius: 26
        fill: Qt.rgba(1, 1, 1, 0.96)
        lift: 1

        Column {
            id: content
            x: 20
            y: 20
            width: card.width - 40
            spacing: 14
            ColumnHeading {
                width: parent.width
                style: TextStyles.Title3
                text: "To hear you, Amvi listens only while you hold the button."
                ProbeMark { name: "ob.micHeading" }
            }
            Column {
                width: parent.width
                spacing: 10
                StageText {
                    wrapMode: Text.Wrap
                    width: parent.width
                    text: texts.speechDetail
                    base: 17
                    color: "#1D1D1F"
                    ProbeMark {
                        name: "ob.consent"
                        ink: "#1D1D1F"
                    }
                }
                PrivacyLink {
                    width: parent.width
                    style: TextStyles.Subheadline
                }
            }
        }
    }
}
