import QtQuick
import Nalo

// The Review section: the start screen, a run's cards or its done screen, at most 620
// points wide over the light backdrop.
Item {
    id: root

    property AppModel app
    readonly property string title: "Amvi"
    readonly property ReviewHost host: reviewHost

    objectName: "review"

    ReviewHost {
        id: reviewHost
        app: root.app
    }

    StudioLight { anchors.fill: parent }

    Loader {
        id: screen
        objectName: "review.screen." + reviewHost.screen
        width: Math.min(root.width, 620)
        height: root.height
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: reviewHost.screen === "cards" ? cardScreen : reviewHost.screen === "done" ? doneScreen : startScreen
    }
    Component {
        id: startScreen
        ReviewStartView { host: reviewHost }
    }
    Component {
        id: cardScreen
        ReviewCardView { host: reviewHost; session: reviewHost.session }
    }
    Component {
        id: doneScreen
        ReviewDoneView { host: reviewHost }
    }

    onVisibleChanged: visible ? reviewHost.appeared() : reviewHost.disappeared()
    Component.onCompleted: if (visible) reviewHost.appeared()
    Component.onDestruction: reviewHost.disappeared()
}
