import QtQuick
import Nalo

// The onboarding's design stage, 1000 × 680 points, drawn at the screen's stage scale.
// For now the title beat only: the wordmark and Begin, so that a first start always
// gets past the title; every beat's drawing comes with the stage itself.
Item {
    id: stage

    property AppModel app
    property OnboardingFlow flow
    property OnboardingActions actions
    // The frame's moment on the flow's clock, in seconds.
    property real now: 0
    property bool reduce: false
    property bool mac: true
    // Where the drawn cup stands on the photographed saucer, in design units, and its
    // scale; none without the café photograph. The wall line's y, or undefined.
    property bool hasCupRest: false
    property point cupSaucer: Qt.point(0, 0)
    property real cupScale: 1
    property var wall

    objectName: "onboarding.stage"
    width: 1000
    height: 680

    Column {
        anchors.centerIn: parent
        spacing: 36

        Wordmark {
            objectName: "onboarding.wordmark"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 420
            height: 180
            t: stage.flow ? Math.max(stage.flow.age("name", stage.now), 0) : 0
            reduce: stage.reduce
        }
        PrimaryButton {
            objectName: "onboarding.begin"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: stage.flow !== null && stage.flow.beatIndex === 0
            text: "Begin"
            onClicked: stage.actions.begin()
        }
    }
}
