import QtQuick
import QtQuick.Controls
import Nalo

// The first-run onboarding: a plain light backdrop, the stage scaled into the window
// with letterbox bands, Skip at the content's top right outside the stage, and the
// Space key for the order beats. Everything it shows comes from the screen's flow.
Item {
    id: view

    property AppModel app
    // "Welcome to Amvi", for the window's title while the onboarding shows.
    readonly property string title: screen.title
    readonly property OnboardingFlow flow: screen.flow
    readonly property real stageScale: screen.stageScale(width, height)
    // The moment of the frame being drawn, on the flow's monotonic clock.
    property real now: 0

    objectName: "onboarding"

    OnboardingScreen {
        id: screen
        app: view.app
        window: view.Window.window
        reduceMotion: view.ViewEnvironment.reduceMotion
    }

    FrameAnimation {
        running: view.visible && view.flow !== null
        onTriggered: view.now = view.flow.clockSeconds()
    }

    OnboardingScene {
        id: scene
        flow: view.flow
        now: view.now
        reduce: view.ViewEnvironment.reduceMotion
        size: Qt.size(view.width, view.height)
        photograph: !view.ViewEnvironment.reduceTransparency && ImageAssets.source(photoName) != ""
    }

    // Back to front: the plain light backdrop with the café over it, then the scrim
    // that dims the picture while the microphone is asked for, then the stage.
    StudioLight {
        anchors.fill: parent
    }
    CafeBackdrop {
        objectName: "onboarding.cafe"
        anchors.fill: parent
        scene: scene
        visible: scene.photograph && opacity > 0
        opacity: scene.cafeOpacity

        ProbeMark {
            name: "ob.cafe"
            points: scene.cafeOpacity
        }
    }
    Rectangle {
        objectName: "onboarding.scrim"
        anchors.fill: parent
        color: "#141820"
        opacity: scene.scrim
    }

    Item {
        id: content

        anchors.fill: parent
        focus: true
        ViewEnvironment.showRomaji: true
        ViewEnvironment.textScale: Math.min(view.ViewEnvironment.textScale, TextStyles.accessibility1)
        ViewEnvironment.stageScale: view.stageScale
        ViewEnvironment.stageBottomInset: 0

        OnboardingStage {
            anchors.centerIn: parent
            scale: view.stageScale
            app: view.app
            flow: view.flow
            actions: screen.actions
            now: view.now
            reduce: view.ViewEnvironment.reduceMotion
            mac: true
            hasCupRest: scene.hasCupRest
            cupSaucer: scene.cupSaucer
            cupScale: scene.cupScale
            wall: scene.wall
        }
    }

    Button {
        objectName: "onboarding.skip"
        readonly property bool offered: view.flow !== null && view.flow.canSkip

        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        flat: true
        focusPolicy: Qt.NoFocus
        text: "Skip"
        opacity: offered ? 1 : 0
        enabled: offered
        Accessible.ignored: !offered
        onClicked: screen.actions.skip()
    }

    SpaceKeys {
        content: content
        space: view.flow ? view.flow.space : null
        token: view.flow ? view.flow.beatIndex : 0
        sheetOrMenuOpen: view.app ? view.app.sheetOrMenuOpen : false
    }

    Component.onCompleted: screen.appear()
    Component.onDestruction: screen.disappear()
}
