import QtQuick
import Nalo

// One Talk scene, pushed on the Talk stack: the place behind, the stage of the session in
// front (preparation, conversation, summary, or why Talk can't run), help in a column at
// the trailing edge while asked for, and Space for talking while the screen has the
// keyboard. The shell's header shows the title, "Skip" or "End", and no way back once
// the scene has ended.
FocusScope {
    id: host

    property AppModel app
    property string sceneID
    readonly property string title: model.title
    readonly property string toolbarText: model.action === "skip" ? "Skip" : model.action === "end" ? "End" : ""
    readonly property string toolbarProbe: model.action === "" ? "" : "talk." + model.action
    readonly property bool backHidden: model.content === "end"
    readonly property bool helpShown: model.session !== null && model.session.helpShown && model.content !== "end"

    function toolbarTriggered() { model.action === "skip" ? model.skip() : model.end() }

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

    // Return finishes a done conversation and leaves the summary; the help field keeps
    // its own Return.
    Keys.onReturnPressed: model.returnPressed()
    Keys.onEnterPressed: model.returnPressed()
    Keys.onEscapePressed: event => {
        event.accepted = host.helpShown
        if (host.helpShown) model.session.helpShown = false
    }

    PlaceBackdrop {
        anchors.fill: parent
        visible: model.session !== null
        place: model.place
    }

    Loader {
        id: stage
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: help.visible ? help.left : parent.right
        active: model.session !== null
        sourceComponent: model.content === "end" ? endView
            : model.content === "blocked" ? blockedView
            : model.content === "scene" ? conversationView
            : prepView
    }

    Loader {
        id: help
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        // The column's ideal width, inside its 300 to 420.
        width: Math.max(300, Math.min(420, 340))
        visible: active
        active: host.helpShown
        sourceComponent: TalkHelpSheet {
            app: host.app
            session: model.session
        }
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
        TalkEndView { app: host.app; scene: model }
    }
    Component {
        id: blockedView
        TalkBlockedPanel { app: host.app; scene: model }
    }

    Component.onCompleted: model.appeared()
    Component.onDestruction: model.disappeared()
}
