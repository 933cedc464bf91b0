import QtQuick
import Nalo

// One Talk scene, pushed on the Talk stack: the place behind, the stage of the session in
// front (preparation, conversation, summary, or why Talk can't run), "Skip" or "End" at
// the top, and Space for talking while the screen has the keyboard.
FocusScope {
    id: host

    property AppModel app
    property string sceneID
    readonly property string title: model.title

    objectName: "talkScene"
    focus: true

    TalkSceneModel {
        id: model
        app: host.app
        sceneID: host.sceneID
    }

    SpaceKeys {
        content: host
        space: model.session ? model.session.space : null
        token: model.token
        sheetOrMenuOpen: host.app ? host.app.sheetOrMenuOpen : false
    }

    PlaceBackdrop {
        anchors.fill: parent
        visible: model.session !== null
        place: model.place
    }

    Loader {
        id: stage
        anchors.fill: parent
        anchors.topMargin: 44
        focus: true
        active: model.session !== null
        sourceComponent: model.content === "end" ? endView
            : model.content === "blocked" ? blockedView
            : model.content === "scene" ? conversationView
            : prepView
    }

    PillButton {
        objectName: model.action === "skip" ? "talk.skip" : "talk.end"
        visible: model.action !== ""
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        small: true
        text: model.action === "skip" ? "Skip" : "End"
        onClicked: model.action === "skip" ? model.skip() : model.end()
    }

    Component {
        id: prepView
        TalkPrepView { app: host.app; scene: model }
    }
    Component {
        id: conversationView
        TalkConversationView { app: host.app; scene: model }
    }
    Component {
        id: endView
        TalkEndView { app: host.app; scene: model; focus: true }
    }
    Component {
        id: blockedView
        TalkBlockedPanel { scene: model }
    }

    Component.onCompleted: model.appeared()
    Component.onDestruction: model.disappeared()
}
