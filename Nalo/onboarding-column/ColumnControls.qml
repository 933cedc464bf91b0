import QtQuick
import Nalo

// The controls of the current beat under the page: Begin, the consent buttons, the
// hold-to-talk control or the say-it-in-your-head controls, Continue, Start Unit 1.
Item {
    id: controls

    property AppModel app
    property OnboardingFlow flow
    property OnboardingActions actions
    property OnboardingColumnModel model
    property bool reduce: false
    readonly property string kind: model ? model.controls : ""

    implicitHeight: holder.implicitHeight

    Column {
        id: holder
        width: parent.width
        spacing: 6

        ColumnPrimaryButton {
            objectName: "ob.primaryButton"
            visible: controls.model.primaryTitle !== ""
            width: parent.width
            text: controls.model.primaryTitle
            opacity: controls.model.primaryOpacity
            enabled: controls.model.primaryTakesClicks
            onClicked: {
                if (controls.kind === "begin") controls.actions.begin()
                else if (controls.kind === "continue") controls.actions.continueFromHear()
                else controls.actions.start()
            }
        }

        // Consent.
        ColumnPrimaryButton {
            objectName: "ob.allow"
            visible: controls.kind === "consent"
            width: parent.width
            text: controls.flow ? controls.flow.allowTitle : ""
            probe: "ob.allow"
            onClicked: controls.actions.allow()
        }
        ColumnQuietButton {
            objectName: "ob.notNow"
            visible: controls.kind === "consent"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Not now"
            probe: "ob.notNow"
            onClicked: controls.actions.notNow()
        }

        // Saying it in the head.
        ColumnPrimaryButton {
            objectName: "ob.reveal"
            visible: controls.kind === "inHead" && controls.model.inHeadGroup === "reveal"
            width: parent.width
            text: "Reveal"
            onClicked: controls.actions.reveal()
        }
        ColumnSelfCheck {
            visible: controls.kind === "inHead" && controls.model.inHeadGroup === "check"
            width: parent.width
            onMark: saidIt => controls.actions.mark(saidIt)
        }

        Loader {
            width: parent.width
            active: controls.kind === "hold"
            visible: active
            sourceComponent: ColumnHoldControl {
                flow: controls.flow
                actions: controls.actions
                model: controls.model
                reduce: controls.reduce
            }
        }
    }
}
