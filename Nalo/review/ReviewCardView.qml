import QtQuick
import Nalo

// A run's current card under its progress header. The card is made anew for every
// card, so its focus and its pending autoplay start fresh.
Item {
    id: root

    required property ReviewHost host
    required property ReviewSession session
    readonly property bool shows: root.host.hasPhrase

    Column {
        id: header
        visible: root.shows
        x: 24
        y: 8
        width: root.width - 48
        spacing: 8

        Text {
            objectName: "review.progress"
            text: root.host.progressLine
            font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
            color: Theme.softInk
            textFormat: Text.PlainText
        }
        Rectangle {
            width: parent.width
            height: 3
            radius: 1.5
            color: "#E8EBF0"
            Rectangle {
                objectName: "review.progressBar"
                width: parent.width * root.host.progressFraction
                height: 3
                radius: 1.5
                color: Theme.ink
            }
        }
    }
    Repeater {
        model: root.shows ? [root.session.index] : []
        delegate: Loader {
            y: header.y + header.height
            width: root.width
            height: root.height - y
            sourceComponent: root.session.kind === "understand" ? understand : say
        }
    }
    Component {
        id: understand
        UnderstandCardView { host: root.host; session: root.session }
    }
    Component {
        id: say
        SayCardView { host: root.host; session: root.session }
    }
}
